// Drives one whole session of a program in memory from arbitrary bytes, and
// checks the invariants it must keep whatever is typed.
#ifndef FUZZ_SESSION_CHECK_H
#define FUZZ_SESSION_CHECK_H

#include <cstddef>

#include "dialogue/edition.h"

// The first byte picks which file system step fails or what stands in the
// save's way (its low four bits), whether all the input comes in one read
// (bit 0x40) and whether the console's output fails (bit 0x80). Otherwise
// the second byte says how the input is split into reads. The rest is
// typed. Aborts, saying why, when an invariant breaks.
void check_session(const edition& e, const unsigned char* data, std::size_t size);

#endif  // FUZZ_SESSION_CHECK_H
