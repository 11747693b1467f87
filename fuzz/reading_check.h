// Has singer_show read arbitrary bytes as a saved roster file, and checks
// the invariants that the reading, the table and the CSV must keep whatever
// the file holds.
#ifndef FUZZ_READING_CHECK_H
#define FUZZ_READING_CHECK_H

#include <cstddef>

// Aborts, saying why, when an invariant breaks.
void check_roster_reading(const unsigned char* data, std::size_t size);

#endif  // FUZZ_READING_CHECK_H
