# Run by the test desktop_files_install (cmake -P). Expects BUILD_DIR, PREFIX
# and DATADIR (the data folder below the prefix, normally "share"). VALIDATE
# and UPDATE_MIME name desktop-file-validate and update-mime-database, or are
# empty or "...-NOTFOUND" when those are not installed.

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component desktop --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing the desktop files failed: ${result}")
endif()

set(share "${PREFIX}/${DATADIR}")
foreach(file applications/kardomat.desktop mime/packages/kardomat-mime.xml icons/hicolor/scalable/apps/kardomat.svg)
  if(NOT EXISTS "${share}/${file}")
    message(FATAL_ERROR "not installed: ${share}/${file}")
  endif()
endforeach()

# The menu entry offers the program for exactly the three deck types the
# type file declares.
file(READ "${share}/applications/kardomat.desktop" desktop)
file(READ "${share}/mime/packages/kardomat-mime.xml" mime)
foreach(type deck packaged-deck test-deck)
  if(NOT desktop MATCHES "MimeType=([^\n]*;)?application/x-kardomat-${type};")
    message(FATAL_ERROR "the menu entry does not offer application/x-kardomat-${type}")
  endif()
  if(NOT mime MATCHES "<mime-type type=\"application/x-kardomat-${type}\">")
    message(FATAL_ERROR "the type file does not declare application/x-kardomat-${type}")
  endif()
endforeach()
if(NOT desktop MATCHES "\nExec=kardomat %F\n" OR NOT desktop MATCHES "\nIcon=kardomat\n")
  message(FATAL_ERROR "the menu entry does not start kardomat with its files, or names another icon")
endif()

if(VALIDATE AND NOT VALIDATE MATCHES "NOTFOUND$")
  execute_process(COMMAND "${VALIDATE}" "${share}/applications/kardomat.desktop"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()

if(UPDATE_MIME AND NOT UPDATE_MIME MATCHES "NOTFOUND$")
  # Builds the type database of the scratch prefix alone; its glob list must
  # hold our three patterns, matched without regard to case.
  execute_process(COMMAND "${UPDATE_MIME}" "${share}/mime"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0 OR out MATCHES "[Ee]rror|[Ww]arning")
    message(FATAL_ERROR "update-mime-database: ${result} ${out}")
  endif()
  file(READ "${share}/mime/globs2" globs)
  foreach(pair "deck:\\*\\.kds" "packaged-deck:\\*\\.kdz" "test-deck:\\*\\.kdt")
    string(REPLACE ":" ";" parts "${pair}")
    list(GET parts 0 type)
    list(GET parts 1 pattern)
    # "weight:type:pattern" and no ":cs" flag (case-sensitive) after it.
    if(NOT globs MATCHES "\n[0-9]+:application/x-kardomat-${type}:${pattern}\n")
      message(FATAL_ERROR "glob for application/x-kardomat-${type} missing or case-sensitive:\n${globs}")
    endif()
  endforeach()
endif()
