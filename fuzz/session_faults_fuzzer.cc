// A libFuzzer target that runs whole sessions of each edition with faults
// part way through, and checks their results.
#include <cstddef>
#include <cstdint>

#include "fuzz/session_faults_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_session_faults(data, size);
  return 0;
}
