# Installs the programs and their documentation, and makes the packages
# from them: a .deb from the Linux build, and a .zip from the Windows build.
include(GNUInstallDirs)

install(TARGETS ${singer_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(WIN32)
  # The operator's guide, doc/operator-guide.md, as a text file beside the
  # programs: UTF-8 with a byte-order mark and CR LF line ends, so that
  # Notepad on a Chinese Windows shows it right.
  file(READ ${CMAKE_SOURCE_DIR}/doc/operator-guide.md guide)
  string(REPLACE "\r\n" "\n" guide "${guide}")
  string(REPLACE "\n" "\r\n" guide "${guide}")
  string(ASCII 239 187 191 byte_order_mark)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/doc/operator-guide.md)
  set(guide_file ${CMAKE_BINARY_DIR}/operator-guide.txt)
  file(WRITE ${guide_file}.new "${byte_order_mark}${guide}")
  file(COPY_FILE ${guide_file}.new ${guide_file} ONLY_IF_DIFFERENT)
  file(REMOVE ${guide_file}.new)
  install(FILES ${guide_file} DESTINATION .)
  # The programs' licence goes beside the guide, and notices\ holds the
  # licences of the libraries that the cross-build links into them
  # (cmake/third_party_notices.cmake). These are libxlsxwriter and the parts
  # it holds, expat and zlib in singer_show.exe, and MinGW-w64's runtime in
  # every program.
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  if(CMAKE_CROSSCOMPILING AND MINGW)
    set(notices ${CMAKE_BINARY_DIR}/notices)
    # The notices that the build machine's Debian packages give, found where
    # Debian installs them.
    find_file(SINGER_ZLIB_NOTICE copyright PATHS /usr/share/doc/libz-mingw-w64-dev
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT SINGER_ZLIB_NOTICE)
      # zlib.h opens with zlib's notice.
      set(SINGER_ZLIB_NOTICE ${SINGER_MINGW_ZLIB_INCLUDE}/zlib.h)
    endif()
    find_file(SINGER_MINGW_NOTICE copyright PATHS /usr/share/doc/mingw-w64-x86-64-dev
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_file(SINGER_MPL_TEXT MPL-2.0 PATHS /usr/share/common-licenses
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT SINGER_MINGW_NOTICE OR NOT SINGER_MPL_TEXT)
      message(FATAL_ERROR "The .zip's notices need MinGW-w64's copyright file and the text of "
                          "the MPL 2.0 (Debian: mingw-w64-x86-64-dev and base-files give "
                          "/usr/share/doc/mingw-w64-x86-64-dev/copyright and "
                          "/usr/share/common-licenses/MPL-2.0)")
    endif()
    set(notice_names README.txt libxlsxwriter.txt minizip.txt tmpfileplus-MPL-2.0.txt expat.txt
        zlib.txt mingw-w64.txt)
    list(TRANSFORM notice_names PREPEND ${notices}/ OUTPUT_VARIABLE notice_files)
    add_custom_target(third_party_notices ALL
      COMMAND ${CMAKE_COMMAND} -DXLSXWRITER=${SINGER_XLSXWRITER_SOURCE}/source
              -DEXPAT=${SINGER_EXPAT_SOURCE}/source -DZLIB=${SINGER_ZLIB_NOTICE}
              -DZLIB_HEADER=${SINGER_MINGW_ZLIB_INCLUDE}/zlib.h -DMINGW=${SINGER_MINGW_NOTICE}
              -DMPL=${SINGER_MPL_TEXT} -DINTO=${notices}
              -P ${CMAKE_SOURCE_DIR}/cmake/third_party_notices.cmake
      BYPRODUCTS ${notice_files}
      COMMENT "Gathering the libraries' notices")
    # The notices are gathered once the sources are fetched.
    add_dependencies(third_party_notices libxlsxwriter_build expat_build)
    install(FILES ${notice_files} DESTINATION notices)
  endif()
else()
  # Debian keeps the documentation in /usr/share/doc compressed, all but
  # the copyright file and files of a few kilobytes. Each entry gives a
  # source and the name it is installed under, to which the compressed
  # file adds .gz.
  find_program(SINGER_GZIP gzip REQUIRED)
  set(compressed_docs)
  foreach(doc "README.md:README.md" "doc/roster-files.md:roster-files.md"
              "doc/operator-guide.md:operator-guide.txt")
    string(REPLACE ":" ";" doc "${doc}")
    list(GET doc 0 source)
    list(GET doc 1 installed)
    set(compressed ${CMAKE_BINARY_DIR}/doc/${installed}.gz)
    # gzip -n gives the same bytes on every build, whatever the time.
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
      COMMAND ${SINGER_GZIP} -9nc ${CMAKE_SOURCE_DIR}/${source} > ${compressed}
      DEPENDS ${CMAKE_SOURCE_DIR}/${source}
      COMMENT "Compressing ${installed}")
    list(APPEND compressed_docs ${compressed})
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
  install(FILES ${compressed_docs} doc/copyright ${CMAKE_BINARY_DIR}/changelog.gz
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
program; singer_show shows a saved roster as a table or as CSV, or writes
it with --xlsx as a spreadsheet file for Excel or LibreOffice Calc.")
if(MINGW)
  # The Windows programs are stripped as they are linked, because strip
  # itself would write the time of day into each one's header.
  foreach(program IN LISTS singer_programs)
    target_link_options(${program} PRIVATE -s)
  endforeach()
else()
  set(CPACK_STRIP_FILES ON)
endif()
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
