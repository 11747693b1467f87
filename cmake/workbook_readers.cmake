# The libraries that read singer_show's spreadsheet files back before they
# are put in place (show/workbook_check.h): minizip's unzip API as the
# target singer_unzip, and expat as singer_expat. This file is included
# after xlsxwriter.cmake.
#
# In a native build they are the system's (Debian: libminizip-dev and
# libexpat1-dev), shared libraries that the .deb then depends on. The
# cross-built singer_show.exe takes no DLLs. There, minizip's unzip.c and
# ioapi.c come from the copy of minizip in libxlsxwriter's own source
# (third_party/minizip, which is already fetched for libxlsxwriter). expat
# comes from its Debian source package, fetched in the same way as
# libxlsxwriter's, into SINGER_EXPAT_SOURCE. Both are built as static
# libraries with the same MinGW-w64 toolchain.
if(CMAKE_CROSSCOMPILING AND MINGW)
  include(${CMAKE_CURRENT_LIST_DIR}/built_from_source.cmake)
  singer_debian_source(EXPAT expat expat_package)
  set(expat_prefix ${CMAKE_BINARY_DIR}/expat)
  ExternalProject_Add(expat_build
    PREFIX ${expat_prefix}
    DOWNLOAD_COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/fetch_debian_source
                     ${expat_package} ${SINGER_EXPAT_SOURCE}
    SOURCE_DIR ${SINGER_EXPAT_SOURCE}/source
    SOURCE_SUBDIR expat
    INSTALL_DIR ${expat_prefix}/install
    CMAKE_ARGS ${SINGER_EXTERNAL_CMAKE_ARGS}
               -DCMAKE_INSTALL_LIBDIR=lib
               -DEXPAT_SHARED_LIBS=OFF
               -DEXPAT_BUILD_TOOLS=OFF
               -DEXPAT_BUILD_EXAMPLES=OFF
               -DEXPAT_BUILD_TESTS=OFF
               -DEXPAT_BUILD_DOCS=OFF
               -DEXPAT_BUILD_PKGCONFIG=OFF
               -Wno-dev
    BUILD_BYPRODUCTS <INSTALL_DIR>/lib/libexpat.a
    LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  ExternalProject_Add_Step(expat_build xml_dtd
    COMMAND ${CMAKE_COMMAND} -DCONFIG=<BINARY_DIR>/expat_config.h
            -P ${CMAKE_SOURCE_DIR}/cmake/expat_dtd.cmake
    DEPENDEES configure DEPENDERS build)
  singer_installed_library(singer_expat expat_build libexpat.a
                           INTERFACE_COMPILE_DEFINITIONS XML_STATIC)

  # unzip.c, which lies beside libxlsxwriter's zip.c, is built in a small
  # project of its own (cmake/unzip/) once libxlsxwriter's source is there.
  set(unzip_prefix ${CMAKE_BINARY_DIR}/unzip)
  ExternalProject_Add(unzip_build
    PREFIX ${unzip_prefix}
    DOWNLOAD_COMMAND ""
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/unzip
    INSTALL_DIR ${unzip_prefix}/install
    CMAKE_ARGS ${SINGER_EXTERNAL_CMAKE_ARGS}
               -DMINIZIP_SOURCE=${SINGER_XLSXWRITER_SOURCE}/source/third_party/minizip
               -DZLIB_INCLUDE_DIR=${SINGER_MINGW_ZLIB_INCLUDE}
    DEPENDS libxlsxwriter_build
    BUILD_BYPRODUCTS <INSTALL_DIR>/lib/libsinger_unzip.a
    LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  singer_installed_library(singer_unzip unzip_build libsinger_unzip.a
                           INTERFACE_LINK_LIBRARIES ${SINGER_MINGW_ZLIB})
else()
  find_path(SINGER_MINIZIP_INCLUDE unzip.h PATH_SUFFIXES minizip)
  find_library(SINGER_MINIZIP_LIBRARY minizip)
  if(NOT SINGER_MINIZIP_INCLUDE OR NOT SINGER_MINIZIP_LIBRARY)
    message(FATAL_ERROR "singer_show needs minizip to read its spreadsheet files back, which is "
                        "not installed (Debian: apt-get install libminizip-dev)")
  endif()
  # minizip's header includes zlib's header, which minizip's Debian package
  # does not bring everywhere (it does not on Debian 12).
  find_package(ZLIB QUIET)
  if(NOT ZLIB_FOUND)
    message(FATAL_ERROR "singer_show needs zlib's headers for minizip, which are not installed "
                        "(Debian: apt-get install zlib1g-dev)")
  endif()
  add_library(singer_unzip UNKNOWN IMPORTED)
  set_target_properties(singer_unzip PROPERTIES
    IMPORTED_LOCATION ${SINGER_MINIZIP_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${SINGER_MINIZIP_INCLUDE}
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  find_package(EXPAT QUIET)
  if(NOT EXPAT_FOUND)
    message(FATAL_ERROR "singer_show needs expat to read its spreadsheet files back, which is "
                        "not installed (Debian: apt-get install libexpat1-dev)")
  endif()
  add_library(singer_expat INTERFACE)
  target_link_libraries(singer_expat INTERFACE EXPAT::EXPAT)
endif()
