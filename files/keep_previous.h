// The previous roster kept beside the new one: before a save replaces a
// file, the file is kept as "<file>.bak", replacing the one kept before,
// so that one slip (a roster cleared and saved) never costs the last good
// roster. See doc/roster-files.md.
#ifndef FILES_KEEP_PREVIOUS_H
#define FILES_KEEP_PREVIOUS_H

#include <cstddef>
#include <cstdint>

#include "files/file_system.h"

// The name the file at `path` is kept under: "<path>.bak". False if it
// does not fit in `capacity` bytes with its NUL.
bool previous_name(const char* path, char* out, std::size_t capacity);

// Keeps the existing file `t` as "<t.path>.bak", whole, with its
// permissions and owner, on stable storage before this returns true: a
// further name for the file itself where the file system has them, else a
// copy. Temporary names come from `seed`. False, leaving no temporary
// file, if that could not be done: the earlier .bak is then as it was, or,
// where only the flush of its folder failed, this file already.
bool keep_previous(file_system& files, const target& t, std::uint64_t seed);

#endif  // FILES_KEEP_PREVIOUS_H
