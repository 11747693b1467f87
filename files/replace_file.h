// Writing a file so that neither a failure nor a crash nor a power cut ever
// costs the last good copy: the new bytes go to a temporary file of the
// save's own beside the target, created afresh, flushed to storage, and
// moved onto the target in one step, once the file it replaces is kept as
// "<target>.bak" (keep_previous.h); then the folder itself is flushed.
// Only where the folder takes no new file, or keeps the target from being
// replaced, but the target may be written is the target written in place,
// without that promise.
// See doc/roster-files.md.
#ifndef FILES_REPLACE_FILE_H
#define FILES_REPLACE_FILE_H

#include <cstddef>
#include <cstdint>

#include "files/file_system.h"

enum class save_result {
  saved,         // the new bytes are in place and on stable storage
  cannot_open,   // the file could not be created or opened; nothing was written
  write_failed,  // something after that failed; see doc/roster-files.md
  // Written in place, something failed once the file was emptied: the
  // previous roster is gone and the file is empty or partial.
  in_place_failed,
};

save_result replace_file(file_system& files, const char* path, const char* data, std::size_t size);

// How many names a save tries for its temporary file before it gives up.
constexpr int temporary_name_attempts = 100;

// The temporary name a save of `path` tries at `attempt` (from 0):
// "<path>.<8 letters and digits from seed and attempt>.tmp", with the
// file's own name cut short (at a character) where it would pass a
// folder's limit on a name, file_name_capacity bytes. False if it does not
// fit in `capacity` bytes with its NUL.
bool temporary_name(const char* path, std::uint64_t seed, int attempt, char* out,
                    std::size_t capacity);

#endif  // FILES_REPLACE_FILE_H
