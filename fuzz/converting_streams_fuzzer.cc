// A libFuzzer target that drives the console's converting streams, printing
// and typing arbitrary bytes on terminals of several codesets.
#include <cstddef>
#include <cstdint>

#include "fuzz/converting_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_converting_streams(data, size);
  return 0;
}
