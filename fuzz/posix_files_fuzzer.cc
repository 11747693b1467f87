// A libFuzzer target that saves through the real POSIX file system, in a
// scratch folder made fresh for each input.
#include <cstddef>
#include <cstdint>

#include "fuzz/posix_files_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_posix_save(data, size);
  return 0;
}
