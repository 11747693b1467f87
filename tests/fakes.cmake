# The fakes: consoles, file systems and file readers in memory, and a disk
# that a power cut can strike. They are header-only, and both the unit
# tests and the fuzz checks link them. Both tests/ and fuzz/ include this
# file, and the target is made only once.
include_guard(GLOBAL)
add_library(test_fakes INTERFACE)
target_sources(test_fakes INTERFACE FILE_SET HEADERS BASE_DIRS ${CMAKE_SOURCE_DIR}
               FILES ${CMAKE_CURRENT_LIST_DIR}/fakes.h ${CMAKE_CURRENT_LIST_DIR}/crash_file_system.h)
target_link_libraries(test_fakes INTERFACE singer_core)
