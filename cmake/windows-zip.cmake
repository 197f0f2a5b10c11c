# The Windows zip, drovalin-<version>-win64.zip (`make windows`): one folder
# with the two programs, the documents written for a Windows user, the
# sample report and the Windows examples. Every text file in it has CR LF
# line ends; they are made in the build folder's zip/ from their sources
# (windows/README.txt, LICENSE, CHANGELOG.md, the manual pages set as text
# by mandoc, the examples), each again when its source changes. Packing it
# builds only what it holds.
find_program(DROVALIN_MANDOC mandoc REQUIRED)
set(DROVALIN_ZIP_DIR ${CMAKE_BINARY_DIR}/zip)
set(DROVALIN_ZIP_TEXTS "")

# drovalin_zip_text(SOURCE NAME [MANUAL]): zip/NAME from SOURCE.
function(drovalin_zip_text source name)
  set(made ${DROVALIN_ZIP_DIR}/${name})
  set(manual "")
  if(ARGN STREQUAL "MANUAL")
    set(manual -DMANDOC=${DROVALIN_MANDOC})
  endif()
  add_custom_command(OUTPUT ${made}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/${source} -DOUT=${made}
            -DVERSION=${PROJECT_VERSION} ${manual}
            -P ${CMAKE_SOURCE_DIR}/cmake/zip-text.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/${source} ${CMAKE_SOURCE_DIR}/cmake/zip-text.cmake
    COMMENT "Making ${name} of the Windows zip"
    VERBATIM)
  set(DROVALIN_ZIP_TEXTS ${DROVALIN_ZIP_TEXTS} ${made} PARENT_SCOPE)
endfunction()

drovalin_zip_text(windows/README.txt README.txt)
drovalin_zip_text(LICENSE LICENSE.txt)
drovalin_zip_text(CHANGELOG.md CHANGELOG.txt)
drovalin_zip_text(man/drovalin.1 drovalin.txt MANUAL)
drovalin_zip_text(man/drovalin-check.1 drovalin-check.txt MANUAL)
drovalin_zip_text(examples/nightly-report.cmd examples/nightly-report.cmd)
drovalin_zip_text(examples/many-reports.ps1 examples/many-reports.ps1)
add_custom_target(zip_texts ALL DEPENDS ${DROVALIN_ZIP_TEXTS})
add_dependencies(programs zip_texts)

install(TARGETS drovalin drovalin-check RUNTIME DESTINATION .)
foreach(made IN LISTS DROVALIN_ZIP_TEXTS)
  file(RELATIVE_PATH name ${DROVALIN_ZIP_DIR} ${made})
  get_filename_component(folder ${name} DIRECTORY)
  if(NOT folder)
    set(folder .)
  endif()
  install(FILES ${made} DESTINATION ${folder})
endforeach()
# Its own bytes, CR LF already: what the programs read.
install(FILES examples/report.txt DESTINATION .)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
