# The manual pages, in English and in Chinese, are written in Markdown in
# doc/man/ and turned into roff by pandoc. The roff is checked in beside
# its source, so that a machine without pandoc installs the same pages.
# Where pandoc is installed, the build makes them afresh. `cmake --build
# build --target update_man` remakes the checked-in pages, and the test
# man_pages_up_to_date fails when they are out of date.
find_program(SINGER_PANDOC pandoc)
# Chinese text runs on without blanks. A line end in the Markdown between
# two wide characters (a Chinese character or full-width punctuation) is
# dropped, as pandoc's east_asian_line_breaks does, instead of becoming a
# blank on the page. The pages are laid out in lines of any length, and
# groff's Chinese macros (zh.tmac, which man loads for pages in a zh_CN
# folder) break the lines between any two Chinese characters.
set(SINGER_MAN_MARKDOWN markdown+east_asian_line_breaks)
find_program(SINGER_GZIP gzip REQUIRED)

set(man_source ${CMAKE_SOURCE_DIR}/doc/man)
set(man_build ${CMAKE_BINARY_DIR}/man)
# Each entry gives a page's source name and the programs that the page is
# for. The first program's page holds the page itself, and the other
# programs' pages point to that one.
set(man_pages "singer_dat:singer_dat,singer_basic,singer_txt" "singer_show:singer_show")
set(man_languages "." "zh_CN")

set(man_outputs)
set(man_updates)
foreach(language IN LISTS man_languages)
  if(language STREQUAL ".")
    set(install_dir ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    set(install_dir ${CMAKE_INSTALL_MANDIR}/${language}/man1)
  endif()
  set(into ${man_build}/${language})
  file(MAKE_DIRECTORY ${into})
  foreach(page IN LISTS man_pages)
    string(REPLACE ":" ";" page "${page}")
    list(GET page 0 name)
    list(GET page 1 programs)
    string(REPLACE "," ";" programs "${programs}")
    set(markdown ${man_source}/${language}/${name}.1.md)
    set(checked_in ${man_source}/${language}/${name}.1)
    if(SINGER_PANDOC)
      set(make_roff ${SINGER_PANDOC} --from ${SINGER_MAN_MARKDOWN} --standalone --to man ${markdown}
                    --output ${into}/${name}.1)
      list(APPEND man_updates COMMAND ${SINGER_PANDOC} --from ${SINGER_MAN_MARKDOWN} --standalone
                              --to man ${markdown} --output ${checked_in})
    else()
      set(make_roff ${CMAKE_COMMAND} -E copy ${checked_in} ${into}/${name}.1)
    endif()
    # gzip -n gives the same bytes on every build, whatever the time.
    add_custom_command(OUTPUT ${into}/${name}.1.gz
      COMMAND ${make_roff}
      COMMAND ${SINGER_GZIP} -9nf ${into}/${name}.1
      DEPENDS ${markdown} ${checked_in}
      COMMENT "Making the manual page ${language}/${name}.1")
    list(APPEND man_outputs ${into}/${name}.1.gz)
    install(FILES ${into}/${name}.1.gz DESTINATION ${install_dir})
    list(POP_FRONT programs)
    foreach(program IN LISTS programs)
      file(WRITE ${into}/${program}.1.made ".so man1/${name}.1\n")
      file(COPY_FILE ${into}/${program}.1.made ${into}/${program}.1 ONLY_IF_DIFFERENT)
      add_custom_command(OUTPUT ${into}/${program}.1.gz
        COMMAND ${SINGER_GZIP} -9nc ${into}/${program}.1 > ${into}/${program}.1.gz
        DEPENDS ${into}/${program}.1
        COMMENT "Making the manual page ${language}/${program}.1")
      list(APPEND man_outputs ${into}/${program}.1.gz)
      install(FILES ${into}/${program}.1.gz DESTINATION ${install_dir})
    endforeach()
  endforeach()
endforeach()

# The package's changelog, compressed, as Debian keeps it.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${SINGER_GZIP} -9nc ${CMAKE_SOURCE_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/changelog
  COMMENT "Compressing the changelog")
add_custom_target(man_pages ALL DEPENDS ${man_outputs} ${CMAKE_BINARY_DIR}/changelog.gz)

if(SINGER_PANDOC)
  add_custom_target(update_man ${man_updates} COMMENT "Making the manual pages in doc/man/")
endif()
