// Runs one whole session of an edition with faults part way through it, and
// checks the results it must give. The faults include a console that fails
// from its k-th write on, a file system whose write stores a part and then
// fails, and saves that fail from the s-th on. Each session runs twice:
// first with its input in one read and the usual output buffer, then in
// reads of 1 to 64 bytes with a small output buffer.
#ifndef FUZZ_SESSION_FAULTS_CHECK_H
#define FUZZ_SESSION_FAULTS_CHECK_H

#include <cstddef>

// The first bytes pick the edition, the faults, the roster already saved,
// the reads and the buffer, and the rest is typed. Aborts, saying why, when
// a result is wrong.
void check_session_faults(const unsigned char* data, std::size_t size);

#endif  // FUZZ_SESSION_FAULTS_CHECK_H
