# libxlsxwriter, which writes singer_show's spreadsheet files, as the
# target singer_xlsxwriter.
#
# In a native build it is the system's (Debian: libxlsxwriter-dev, which
# brings zlib), a shared library that the .deb then depends on. The
# cross-built Windows programs take no DLLs. For them, libxlsxwriter is
# built from its Debian source package with the same MinGW-w64 toolchain,
# as a static library, and linked with the static zlib of Debian's
# libz-mingw-w64-dev. cmake/fetch_debian_source fetches the source (with
# apt-get source, from the machine's own apt sources) once per build tree,
# into SINGER_XLSXWRITER_SOURCE.
if(CMAKE_CROSSCOMPILING AND MINGW)
  include(${CMAKE_CURRENT_LIST_DIR}/built_from_source.cmake)
  find_library(SINGER_MINGW_ZLIB NAMES libz.a)
  find_path(SINGER_MINGW_ZLIB_INCLUDE zlib.h)
  if(NOT SINGER_MINGW_ZLIB OR NOT SINGER_MINGW_ZLIB_INCLUDE)
    message(FATAL_ERROR "singer_show.exe needs zlib for MinGW-w64, which is not installed "
                        "(Debian: apt-get install libz-mingw-w64-dev)")
  endif()
  singer_debian_source(XLSXWRITER libxlsxwriter xlsxwriter_package)
  set(xlsxwriter_prefix ${CMAKE_BINARY_DIR}/libxlsxwriter)
  ExternalProject_Add(libxlsxwriter_build
    PREFIX ${xlsxwriter_prefix}
    DOWNLOAD_COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/fetch_debian_source
                     ${xlsxwriter_package} ${SINGER_XLSXWRITER_SOURCE}
    SOURCE_DIR ${SINGER_XLSXWRITER_SOURCE}/source
    INSTALL_DIR ${xlsxwriter_prefix}/install
    CMAKE_ARGS ${SINGER_EXTERNAL_CMAKE_ARGS}
               -DCMAKE_INSTALL_LIBDIR=lib
               -DBUILD_SHARED_LIBS=OFF
               -DZLIB_LIBRARY=${SINGER_MINGW_ZLIB}
               -DZLIB_INCLUDE_DIR=${SINGER_MINGW_ZLIB_INCLUDE}
               -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
               -Wno-dev
    BUILD_BYPRODUCTS <INSTALL_DIR>/lib/libxlsxwriter.a
    LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  singer_installed_library(singer_xlsxwriter libxlsxwriter_build libxlsxwriter.a
                           INTERFACE_LINK_LIBRARIES ${SINGER_MINGW_ZLIB})
else()
  find_path(SINGER_XLSXWRITER_INCLUDE xlsxwriter.h)
  find_library(SINGER_XLSXWRITER_LIBRARY xlsxwriter)
  if(NOT SINGER_XLSXWRITER_INCLUDE OR NOT SINGER_XLSXWRITER_LIBRARY)
    message(FATAL_ERROR "singer_show needs libxlsxwriter to write spreadsheet files, which is "
                        "not installed (Debian: apt-get install libxlsxwriter-dev)")
  endif()
  add_library(singer_xlsxwriter UNKNOWN IMPORTED)
  set_target_properties(singer_xlsxwriter PROPERTIES
    IMPORTED_LOCATION ${SINGER_XLSXWRITER_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${SINGER_XLSXWRITER_INCLUDE})
endif()
