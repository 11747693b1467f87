# What the libraries that the cross-built singer_show.exe links statically
# share: each is built with the programs' own MinGW-w64 toolchain, in an
# external project, and most come from their Debian source packages, which
# cmake/fetch_debian_source fetches once per build tree with apt-get source.
# xlsxwriter.cmake and workbook_readers.cmake include it in a cross build.
include_guard(GLOBAL)
include(ExternalProject)

# The libraries built from source write their folders as the programs do
# (SINGER_PREFIX_MAPS), because libxlsxwriter's messages name its files by
# __FILE__.
list(JOIN SINGER_PREFIX_MAPS " " SINGER_EXTERNAL_C_FLAGS)

# The settings that every external project's configure step is given.
# <INSTALL_DIR> is filled in by ExternalProject.
set(SINGER_EXTERNAL_CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_FLAGS=${SINGER_EXTERNAL_C_FLAGS}
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>)

# Sets up where the Debian source package `package` is fetched and unpacked
# (the cache setting SINGER_<NAME>_SOURCE) and which version is fetched
# (SINGER_<NAME>_VERSION, empty for the archive's own). Fails at configure
# time if the source is not there yet and the tools to fetch it are
# missing. Sets `out` to the package as apt-get source takes it:
# "package", or "package=version".
function(singer_debian_source name package out)
  set(SINGER_${name}_SOURCE ${CMAKE_BINARY_DIR}/${package}-source CACHE PATH
      "Where ${package}'s Debian source package is fetched and unpacked, once")
  set(SINGER_${name}_VERSION "" CACHE STRING
      "The Debian version of ${package}'s source package; empty for the archive's")
  if(NOT EXISTS ${SINGER_${name}_SOURCE}/source/.unpacked)
    find_program(SINGER_DPKG_SOURCE dpkg-source)
    find_program(SINGER_APT_GET apt-get)
    if(NOT SINGER_DPKG_SOURCE OR NOT SINGER_APT_GET)
      message(FATAL_ERROR "singer_show.exe needs ${package} built from its Debian source "
                          "package, which apt-get source fetches with dpkg-source "
                          "(Debian: apt-get install dpkg-dev)")
    endif()
  endif()
  set(wanted ${package})
  if(NOT SINGER_${name}_VERSION STREQUAL "")
    string(APPEND wanted "=${SINGER_${name}_VERSION}")
  endif()
  set(${out} ${wanted} PARENT_SCOPE)
endfunction()

# Makes `target` the static library `library` (a file name) that the
# external project `project` installs into its lib/ folder, with the
# headers it installs. Any further arguments are more target properties,
# as pairs of a name and a value.
function(singer_installed_library target project library)
  ExternalProject_Get_Property(${project} INSTALL_DIR)
  file(MAKE_DIRECTORY ${INSTALL_DIR}/include)
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${INSTALL_DIR}/lib/${library}
    INTERFACE_INCLUDE_DIRECTORIES ${INSTALL_DIR}/include
    ${ARGN})
  add_dependencies(${target} ${project})
endfunction()
