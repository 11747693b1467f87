// A libFuzzer target that has singer_show read arbitrary bytes as a saved
// roster.
#include <cstddef>
#include <cstdint>

#include "fuzz/reading_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_roster_reading(data, size);
  return 0;
}
