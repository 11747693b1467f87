// Drives the console's converting streams (terminal/posix_converting_streams.h)
// from arbitrary bytes, and checks what they promise whatever is printed or
// typed.
#ifndef FUZZ_CONVERTING_CHECK_H
#define FUZZ_CONVERTING_CHECK_H

#include <cstddef>

// The first byte picks the terminal's codeset (UTF-8, ISO-8859-1, BIG5,
// EUC-JP or KOI8-R). The next four bytes, used in turn and over again, say
// how many bytes each write takes (1 more than the byte). The four after
// them say in the same way how many bytes each read of the terminal hands
// out, and the two after those give the size of the caller's buffer for
// each read. The rest is printed (as GB18030) and typed (as the codeset).
// Aborts, saying why, when a promise breaks.
void check_converting_streams(const unsigned char* data, std::size_t size);

#endif  // FUZZ_CONVERTING_CHECK_H
