# Installs the build into a fresh prefix and checks that the pieces fit:
# every file a desktop needs is in its place under the prefix, the desktop
# entry names the installed program and icon, and the installed program
# starts, keeps running and finds its help page.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DBINDIR=bin -DDATADIR=share -P check_install.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(data ${PREFIX}/${DATADIR})
foreach(file applications/${APP_ID}.desktop metainfo/${APP_ID}.metainfo.xml icons/hicolor/scalable/apps/${APP_ID}.svg
             icons/hicolor/48x48/apps/${APP_ID}.png icons/hicolor/64x64/apps/${APP_ID}.png
             icons/hicolor/128x128/apps/${APP_ID}.png icons/hicolor/256x256/apps/${APP_ID}.png
             melvo-studio/help/melvoshelp.html melvo-studio/help/melvoshelp_de.html)
  if(NOT EXISTS ${data}/${file})
    message(SEND_ERROR "${DATADIR}/${file} is not installed")
  endif()
endforeach()

set(entry ${data}/applications/${APP_ID}.desktop)
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" program "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
set(program ${PREFIX}/${BINDIR}/${program})
if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
  message(FATAL_ERROR "the desktop entry starts \"${exec}\", which is not installed in ${BINDIR}")
endif()
if(NOT icon STREQUAL APP_ID)
  message(SEND_ERROR "the desktop entry's icon \"${icon}\" is not the program's id")
endif()

# The program names the help page it opens at the end of --help.
execute_process(COMMAND ${program} --help OUTPUT_VARIABLE usage RESULT_VARIABLE result)
string(REGEX MATCH "The help page, ([^\n]*), tells it all" found "${usage}")
if(NOT result EQUAL 0 OR NOT EXISTS "${CMAKE_MATCH_1}")
  message(SEND_ERROR "the installed program does not find its help page: ${usage}")
endif()

# A program that starts has no reason to end by itself: it must still be
# running when the timeout stops it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${PREFIX}/config
                        ${program}
                TIMEOUT 2 RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result MATCHES "timeout")
  message(SEND_ERROR "the installed program ended at once (${result}): ${output}")
endif()
