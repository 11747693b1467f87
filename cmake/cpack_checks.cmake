# CPack runs this before it makes each package. dpkg-shlibdeps reads a
# .deb's dependencies off the programs. Without it, CPack would make a
# package that names no dependencies, so the packaging stops here instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(singer_dpkg_shlibdeps dpkg-shlibdeps)
  if(NOT singer_dpkg_shlibdeps)
    message(FATAL_ERROR "The .deb needs dpkg-shlibdeps, to read its dependencies off the "
                        "programs (Debian: apt-get install dpkg-dev)")
  endif()
endif()
