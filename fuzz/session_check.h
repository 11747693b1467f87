// One whole session of a program, driven in memory from arbitrary bytes,
// and the invariants it must keep whatever is typed.
#ifndef FUZZ_SESSION_CHECK_H
#define FUZZ_SESSION_CHECK_H

#include <cstddef>

#include "dialogue/edition.h"

// The first byte picks which file system step fails, or what stands in
// the save's way, and whether the console's output fails; the second how
// the input is split into reads; the rest is typed. Aborts, saying why, when an invariant breaks.
void check_session(const edition& e, const unsigned char* data, std::size_t size);

#endif  // FUZZ_SESSION_CHECK_H
