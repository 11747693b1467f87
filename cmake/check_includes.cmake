# Fails when an #include in the program's folders points up the layers,
# or sideways between two folders on the same floor, and names each file
# and include that does so. The test includes_point_down runs this script;
# to run it by hand:
#   cmake -P cmake/check_includes.cmake
# -DSOURCE=<folder> checks another tree than the one this script is in.
cmake_minimum_required(VERSION 3.25)

# The floors, lowest first, as the README's Layout section gives them. A
# folder includes its own files and those of the folders on lower floors.
# Unit tests (*_test.cc) may also include the test support in tests/.
# tests/, fuzz/ and bench/ themselves include whatever they need.
set(floors
  "characters contest files numbers texts"
  "terminal rosterfiles"
  "dialogue show"
  "programs")

if(NOT SOURCE)
  get_filename_component(SOURCE "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(folders "")
set(level 0)
foreach(floor IN LISTS floors)
  string(REPLACE " " ";" floor "${floor}")
  foreach(folder IN LISTS floor)
    set(floor_of_${folder} ${level})
    list(APPEND folders ${folder})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# Says what a folder may include, for the messages.
function(say_allowed folder out)
  set(names "")
  foreach(other IN LISTS folders)
    if(floor_of_${other} LESS floor_of_${folder})
      list(APPEND names "${other}/")
    endif()
  endforeach()
  if(names STREQUAL "")
    set(said "${folder}/ is on the ground floor and includes no other folder")
  else()
    list(JOIN names ", " names)
    set(said "${folder}/ includes only ${names}")
  endif()
  set(${out} "${said}" PARENT_SCOPE)
endfunction()

set(wrong 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cc)
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "include[ \t]*([\"<])([^\">]*)" ignored "${line}")
      set(quote "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
      set(target "")
      if(path MATCHES "^([^/]+)/")
        set(target "${CMAKE_MATCH_1}")
      endif()
      set(why "")
      if(target STREQUAL folder)
      elseif(target STREQUAL "tests")
        if(NOT source MATCHES "_test\\.cc$")
          set(why "is test support, which only unit tests (*_test.cc) include")
        endif()
      elseif(DEFINED floor_of_${target})
        if(floor_of_${target} GREATER floor_of_${folder})
          say_allowed(${folder} allowed)
          set(why "points up: ${allowed}")
        elseif(floor_of_${target} EQUAL floor_of_${folder})
          say_allowed(${folder} allowed)
          set(why "points sideways, to a folder of its own floor: ${allowed}")
        endif()
      elseif(quote STREQUAL "\"")
        # The program's own headers are named from the tree's root.
        set(why "names no folder on the floors of cmake/check_includes.cmake")
      endif()
      if(NOT why STREQUAL "")
        string(STRIP "${line}" line)
        message(NOTICE "${source}: ${line} ${why}")
        math(EXPR wrong "${wrong} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong GREATER 0)
  message(FATAL_ERROR "includes that break the layers (README, Layout): ${wrong}")
endif()
