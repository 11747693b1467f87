# libxlsxwriter, which writes singer_show's spreadsheet files, as the
# target singer_xlsxwriter: the system's (Debian: libxlsxwriter-dev, which
# brings zlib), a shared library the .deb then depends on.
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
