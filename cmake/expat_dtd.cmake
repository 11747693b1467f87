# Defines XML_DTD as 1 in the expat_config.h that expat's CMake build made
# (cmake/workbook_readers.cmake), as expat's autoconf build defines it.
# The CMake build defines it empty, but the security fixes in Debian's
# expat source test its value, and with it empty they do not compile.
#   cmake -DCONFIG=<build>/expat_config.h -P cmake/expat_dtd.cmake
file(READ "${CONFIG}" config)
string(REPLACE "\n#define XML_DTD\n" "\n#define XML_DTD 1\n" defined "${config}")
if(NOT defined MATCHES "\n#define XML_DTD 1\n")
  message(FATAL_ERROR "${CONFIG} defines no XML_DTD to define as 1")
endif()
if(NOT defined STREQUAL config)
  file(WRITE "${CONFIG}" "${defined}")
endif()
