// A save through the real POSIX file system into a scratch folder made
// fresh for each input, and what it must keep whatever the folder holds.
#ifndef FUZZ_POSIX_FILES_CHECK_H
#define FUZZ_POSIX_FILES_CHECK_H

#include <cstddef>

// The bytes describe files, folders, symbolic and hard links, pipes, their
// modes and owners, names planted at the save's temporary names, a step of
// the save that fails, and the roster saved at one name. Aborts, saying
// why, when a promise of the save breaks.
void check_posix_save(const unsigned char* data, std::size_t size);

#endif  // FUZZ_POSIX_FILES_CHECK_H
