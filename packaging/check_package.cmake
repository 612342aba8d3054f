# Makes the Debian package from the build and checks what it holds: the
# program, the desktop entry, the metadata, the icons and the help page, and
# dependencies that name the Qt 6 libraries.
#   cmake -DBUILD_DIR=... -DOUT=... -DAPP_ID=... -P check_package.cmake

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack -G DEB -B ${OUT} --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages ${OUT}/melvo-studio_*.deb)
if(NOT result EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack made no melvo-studio_<version>_<arch>.deb (${result}): ${output}")
endif()

execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE contents)
foreach(file bin/melvo-studio share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/icons/hicolor/scalable/apps/${APP_ID}.svg share/icons/hicolor/256x256/apps/${APP_ID}.png
             share/icons/hicolor/48x48/apps/${APP_ID}.png share/melvo-studio/help/melvoshelp.html
             share/melvo-studio/help/melvoshelp_de.html)
  if(NOT contents MATCHES " \\./usr/${file}\n")
    message(SEND_ERROR "the package does not hold /usr/${file}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --field ${packages} Depends Section OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "libqt6widgets6" OR NOT fields MATCHES "Section: sound")
  message(SEND_ERROR "the package's Depends and Section are not what they should be: ${fields}")
endif()
