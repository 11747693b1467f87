# Run by CPack before it makes each package. A .deb's dependencies are read
# off the programs by dpkg-shlibdeps; without it CPack would make a package
# that names none, so it stops here instead.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(singer_dpkg_shlibdeps dpkg-shlibdeps)
  if(NOT singer_dpkg_shlibdeps)
    message(FATAL_ERROR "The .deb needs dpkg-shlibdeps, to read its dependencies off the "
                        "programs (Debian: apt-get install dpkg-dev)")
  endif()
endif()
