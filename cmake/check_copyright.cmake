# Fails unless the .deb's copyright file, doc/copyright, gives the licence
# of LICENSE. LICENSE's copyright line must be the Copyright field of the
# "Files: *" paragraph, and its text, word for word, must be that
# paragraph's Expat licence. The text is written as Debian's copyright
# format writes it: each line is indented by a blank, and an empty line is
# written as " .". The test copyright_is_the_licence runs this script; to
# run it by hand:
#   cmake -P cmake/check_copyright.cmake
# -DSOURCE=<folder> checks another tree than the one this script is in.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE)
  get_filename_component(SOURCE "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
file(READ ${SOURCE}/LICENSE licence)
file(READ ${SOURCE}/doc/copyright copyright)

# LICENSE holds a title, the copyright line, and then the text.
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE is not the MIT licence's title, copyright line and text")
endif()
set(holders "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n+$" "" text "${CMAKE_MATCH_2}")
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text "${text}")
set(expected "Files: *\nCopyright: ${holders}\nLicense: Expat\n ${text}\n")

string(FIND "${copyright}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "doc/copyright does not give LICENSE's licence; its paragraph "
                      "for all files should read:\n${expected}")
endif()
