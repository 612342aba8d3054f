# The Debian package, made by CPack from what `cmake --install` installs:
#   cpack -G DEB   (in the build folder; scripts/package does it all)
set(CPACK_PACKAGE_NAME melvo-studio)
set(CPACK_PACKAGE_VENDOR "The Melvo Studio developers")
set(CPACK_PACKAGE_CONTACT "The Melvo Studio developers <melvostudio@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep a folder of karaoke song files in order")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Melvo Studio lists every karaoke song text file below a folder with its artist, title, genre and edition, "
    "checks which of their audio, cover, background and video files exist, checks a whole library for missing "
    "media, old encodings, duplicates and faults in the notes and mends what it safely can, brings songs to the "
    "current format version, edits a song with a backup before every save, measures a tempo from taps and "
    "exports the song list as HTML, CSV, JSON or a PDF song book. It also checks a library from the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/melvostudio/melvo-studio")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own German words for its standard dialogs and buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
