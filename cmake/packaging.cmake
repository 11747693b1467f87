# Installing the programs and their documentation, and the packages made
# from that: a .deb from the Linux build, a .zip from the Windows build.
include(GNUInstallDirs)

install(TARGETS ${singer_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The operator's guide is the README's section of that name, as a text file
# of its own. On Windows it is UTF-8 with a byte-order mark and CR LF line
# ends, so that Notepad on a Chinese Windows shows it right.
file(READ ${CMAKE_SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "\n## 操作说明\n" guide_start)
if(guide_start LESS 0)
  message(FATAL_ERROR "README.md has no operator's guide (## 操作说明)")
endif()
math(EXPR guide_start "${guide_start} + 1")
string(SUBSTRING "${readme}" ${guide_start} -1 guide)
string(FIND "${guide}" "\n## " guide_end)
if(guide_end GREATER 0)
  string(SUBSTRING "${guide}" 0 ${guide_end} guide)
  string(APPEND guide "\n")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
set(guide_file ${CMAKE_BINARY_DIR}/operator-guide.txt)
if(WIN32)
  string(REPLACE "\n" "\r\n" guide "${guide}")
  string(ASCII 239 187 191 byte_order_mark)
  set(guide "${byte_order_mark}${guide}")
endif()
file(WRITE ${guide_file}.new "${guide}")
file(COPY_FILE ${guide_file}.new ${guide_file} ONLY_IF_DIFFERENT)
file(REMOVE ${guide_file}.new)

if(WIN32)
  # The .zip holds the programs and the guide side by side.
  install(FILES ${guide_file} DESTINATION .)
else()
  install(FILES README.md ${guide_file} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES doc/roster-files.md doc/copyright ${CMAKE_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  include(${CMAKE_CURRENT_LIST_DIR}/man_pages.cmake)
endif()

set(CPACK_PACKAGE_NAME singer)
set(CPACK_PACKAGE_VENDOR "Singing competition")
set(CPACK_PACKAGE_CONTACT "Singing competition maintainers <maintainers@singer.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Console programs that run a singing competition, in Simplified Chinese")
set(CPACK_PACKAGE_DESCRIPTION
    "An operator enters the singers, types in ten judges' scores for each, and
the programs compute each final score (the mean of the eight scores left
after one highest and one lowest are dropped), place the singers, list them,
look singers up by name, append late singers and save the roster to a file.
singer_basic, singer_dat and singer_txt are three editions of the contest
program; singer_show shows a saved roster as a table or as CSV.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME singer-${PROJECT_VERSION}-windows-x64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The dependencies are read off the programs themselves.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_checks.cmake)
include(CPack)
