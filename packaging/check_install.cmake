# Installs the build into a fresh prefix and checks that the pieces fit:
# the program finds its help page, the desktop entry names the installed
# program and icon, and the installed program starts and keeps running.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=bin -DDATADIR=share -P check_install.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

# The program opens <the folder of its executable>/help/melvoshelp.html.
if(NOT EXISTS ${PREFIX}/${BINDIR}/help/melvoshelp.html)
  message(SEND_ERROR "the help page is not beside the installed program")
endif()

set(entry ${PREFIX}/${DATADIR}/applications/melvo-studio.desktop)
if(NOT EXISTS ${entry})
  message(FATAL_ERROR "no desktop entry at ${entry}")
endif()
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" program "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
set(program ${PREFIX}/${BINDIR}/${program})
if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
  message(FATAL_ERROR "the desktop entry starts \"${exec}\", which is not installed in ${BINDIR}")
endif()
if(NOT EXISTS ${PREFIX}/${DATADIR}/icons/hicolor/256x256/apps/${icon}.png)
  message(SEND_ERROR "the desktop entry's icon \"${icon}\" is not installed")
endif()

# A program that starts has no reason to end by itself: it must still be
# running when the timeout stops it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${PREFIX}/config
                        ${program}
                TIMEOUT 2 RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result MATCHES "timeout")
  message(SEND_ERROR "the installed program ended at once (${result}): ${output}")
endif()
