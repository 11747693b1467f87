// A libFuzzer target that types arbitrary bytes into one edition's whole
// program.
#include <cstddef>
#include <cstdint>

#include "fuzz/session_check.h"

#ifndef FUZZ_EDITION
#error "FUZZ_EDITION names the edition: basic_edition(\"singer.dat\"), dat_edition or txt_edition"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const edition e = FUZZ_EDITION;
  check_session(e, data, size);
  return 0;
}
