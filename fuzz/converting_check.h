// The console's converting streams (terminal/posix_converting_streams.h) driven
// from arbitrary bytes, and what they promise whatever is printed or typed.
#ifndef FUZZ_CONVERTING_CHECK_H
#define FUZZ_CONVERTING_CHECK_H

#include <cstddef>

// The first byte picks the terminal's codeset (UTF-8, ISO-8859-1, BIG5,
// EUC-JP or KOI8-R); the next four, cycled, how many bytes each write
// takes (1 + the byte); the four after them how many each read of the
// terminal hands out; the two after those the caller's buffer for each
// read. The rest is printed (as GB18030) and typed (as the codeset).
// Aborts, saying why, when a promise breaks.
void check_converting_streams(const unsigned char* data, std::size_t size);

#endif  // FUZZ_CONVERTING_CHECK_H
