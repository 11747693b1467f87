// One whole session of an edition with faults part way through it (a
// console that fails from its k-th write, a file system whose write stores
// a part and fails, saves failing from the s-th on), run twice: its input
// in one read with the usual output buffer, then in reads of 1 to 64
// bytes with a small one; and the results it must give.
#ifndef FUZZ_SESSION_FAULTS_CHECK_H
#define FUZZ_SESSION_FAULTS_CHECK_H

#include <cstddef>

// The first bytes pick the edition, the faults, the roster already saved,
// the reads and the buffer; the rest is typed. Aborts, saying why, when a
// result is wrong.
void check_session_faults(const unsigned char* data, std::size_t size);

#endif  // FUZZ_SESSION_FAULTS_CHECK_H
