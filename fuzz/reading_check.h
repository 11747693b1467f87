// A saved roster file read back by singer_show from arbitrary bytes, and
// the invariants the reading, the table and the CSV must keep whatever the
// file holds.
#ifndef FUZZ_READING_CHECK_H
#define FUZZ_READING_CHECK_H

#include <cstddef>

// Aborts, saying why, when an invariant breaks.
void check_roster_reading(const unsigned char* data, std::size_t size);

#endif  // FUZZ_READING_CHECK_H
