// A libFuzzer target for singer_show's whole run, from the command line to
// what it prints, with files and a standard output that can fail.
#include <cstddef>
#include <cstdint>

#include "fuzz/show_program_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  prepare_show_program_check();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_show_program(data, size);
  return 0;
}
