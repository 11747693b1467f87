// Checks a save through the real POSIX file system into a scratch folder
// that is made fresh for each input, and what the save must keep whatever
// the folder holds.
#ifndef FUZZ_POSIX_FILES_CHECK_H
#define FUZZ_POSIX_FILES_CHECK_H

#include <cstddef>

// The bytes describe the files, folders, symbolic and hard links and pipes
// to make, with their modes and owners. They also say which names to plant
// at the save's temporary names, which step of the save fails, and the
// roster to save at one of the names. Aborts, saying why, when a promise of
// the save breaks.
void check_posix_save(const unsigned char* data, std::size_t size);

#endif  // FUZZ_POSIX_FILES_CHECK_H
