# The fakes (consoles, file systems and file readers in memory, and a disk
# a power cut can strike), header-only: the unit tests and the fuzz checks
# both link them. Included by tests/ and by fuzz/, and made once.
include_guard(GLOBAL)
add_library(test_fakes INTERFACE)
target_sources(test_fakes INTERFACE FILE_SET HEADERS BASE_DIRS ${CMAKE_SOURCE_DIR}
               FILES ${CMAKE_CURRENT_LIST_DIR}/fakes.h ${CMAKE_CURRENT_LIST_DIR}/crash_file_system.h)
target_link_libraries(test_fakes INTERFACE singer_core)
