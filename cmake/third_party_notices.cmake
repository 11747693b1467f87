# Gathers the notices of the libraries built into the cross-built Windows
# programs, for the .zip's notices\ folder. Each library's licence is
# copied as its source or its Debian package gives it, and a README.txt
# says which file is whose. This script runs at build time
# (cmake/packaging.cmake), once the Debian source packages are fetched:
#   cmake -DXLSXWRITER=<libxlsxwriter's source> -DEXPAT=<expat's source>
#         -DZLIB=<zlib's notice> -DZLIB_HEADER=<zlib.h> -DMINGW=<MinGW-w64's notice>
#         -DMPL=<the MPL 2.0's text> -DINTO=<folder> -P cmake/third_party_notices.cmake
# ZLIB is the copyright file of Debian's libz-mingw-w64-dev, or else zlib.h
# itself, whose opening comment is zlib's notice and is all that is taken.
cmake_minimum_required(VERSION 3.25)

# A Debian source package's version, from the first line of its changelog.
function(debian_version source into)
  file(STRINGS ${source}/debian/changelog first LIMIT_COUNT 1)
  if(NOT first MATCHES "^[^ ]+ \\(([^)]+)\\)")
    message(FATAL_ERROR "${source}/debian/changelog names no version")
  endif()
  set(${into} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Writes `bytes` to INTO/`name`, leaving the file as it is when it holds
# them already.
function(write_notice name bytes)
  file(WRITE ${INTO}/${name}.new "${bytes}")
  file(COPY_FILE ${INTO}/${name}.new ${INTO}/${name} ONLY_IF_DIFFERENT)
  file(REMOVE ${INTO}/${name}.new)
endfunction()

function(copy_notice name from)
  if(NOT EXISTS ${from})
    message(FATAL_ERROR "no notice to copy for ${name}: ${from} is missing")
  endif()
  file(COPY_FILE ${from} ${INTO}/${name} ONLY_IF_DIFFERENT)
endfunction()

file(MAKE_DIRECTORY ${INTO})
debian_version(${XLSXWRITER} xlsxwriter_version)
debian_version(${EXPAT} expat_version)
file(STRINGS ${ZLIB_HEADER} zlib_version REGEX "^#define ZLIB_VERSION \"")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" zlib_version "${zlib_version}")

copy_notice(libxlsxwriter.txt ${XLSXWRITER}/License.txt)
copy_notice(minizip.txt ${XLSXWRITER}/third_party/minizip/MiniZip64_info.txt)
copy_notice(tmpfileplus-MPL-2.0.txt ${MPL})
copy_notice(expat.txt ${EXPAT}/expat/COPYING)
copy_notice(mingw-w64.txt ${MINGW})
if(ZLIB MATCHES "zlib\\.h$")
  file(READ ${ZLIB} header)
  string(FIND "${header}" "*/" end)
  if(NOT header MATCHES "^/\\* " OR end EQUAL -1)
    message(FATAL_ERROR "${ZLIB} opens with no comment")
  endif()
  math(EXPR end "${end} + 2")
  string(SUBSTRING "${header}" 0 ${end} zlib_notice)
  write_notice(zlib.txt "${zlib_notice}\n")
  set(zlib_from "the opening
                   comment of zlib.h")
else()
  copy_notice(zlib.txt ${ZLIB})
  set(zlib_from "the copyright
                   file of Debian's libz-mingw-w64-dev")
endif()

write_notice(README.txt "\
The programs in bin\\ are built with these libraries, whose licences ask
that their notices come with them. Each file here is the notice as the
library's source, or its Debian package, gives it:

libxlsxwriter.txt  libxlsxwriter ${xlsxwriter_version}, in singer_show.exe: License.txt of
                   its source, which gives the notices of the parts of
                   other authors it holds too (minizip, tmpfileplus, md5,
                   queue.h and tree.h)
minizip.txt        minizip, from libxlsxwriter's source, in singer_show.exe:
                   third_party/minizip/MiniZip64_info.txt
tmpfileplus-MPL-2.0.txt
                   tmpfileplus, from libxlsxwriter's source, in
                   singer_show.exe, is under the Mozilla Public License 2.0,
                   whose text this is. Its source code is
                   third_party/tmpfileplus/ in the source of libxlsxwriter
                   ${xlsxwriter_version}, as Debian's source package gives it:
                   apt-get source libxlsxwriter=${xlsxwriter_version}
expat.txt          expat ${expat_version}, in singer_show.exe: COPYING of
                   its source
zlib.txt           zlib ${zlib_version}, in singer_show.exe: ${zlib_from}
mingw-w64.txt      the MinGW-w64 runtime and winpthreads, in every program:
                   the copyright file of Debian's mingw-w64-x86-64-dev
")
