// Writes a file so that neither a failure, nor a crash, nor a power cut
// ever costs the last good copy. The new bytes go to a temporary file of
// the save's own beside the target. That file is created afresh, flushed
// to storage, and moved onto the target in one step, once the file it
// replaces has been kept as "<target>.bak" where that is possible
// (keep_previous.h). Then the folder itself is flushed.
// The target is written in place, without that promise, only where the
// folder takes no new file, or keeps the target from being replaced, but
// the target itself may be written.
// See doc/roster-files.md.
#ifndef FILES_REPLACE_FILE_H
#define FILES_REPLACE_FILE_H

#include <cstddef>
#include <cstdint>

#include "files/file_system.h"

enum class save_result {
  saved,  // the new bytes are in place and on stable storage
  // Saved in the same way, but the file replaced could not be kept as its
  // .bak, for the reason in the name; an earlier .bak is as it was.
  saved_previous_in_the_way,
  saved_previous_busy,
  saved_previous_name_too_long,
  saved_previous_not_made,
  cannot_open,   // the file could not be created or opened; nothing was written
  busy,          // another program kept the file locked too long; nothing was written
  write_failed,  // something after that failed; see doc/roster-files.md
  // Written in place, and something failed once the file was emptied: the
  // previous roster is gone and the file is empty or partial.
  in_place_failed,
};

// Whether the new bytes are in place and on stable storage.
constexpr bool is_saved(save_result result) {
  return result == save_result::saved || result == save_result::saved_previous_in_the_way ||
         result == save_result::saved_previous_busy ||
         result == save_result::saved_previous_name_too_long ||
         result == save_result::saved_previous_not_made;
}

save_result replace_file(file_system& files, const char* path, const char* data, std::size_t size);

// How many names a save tries for its temporary file before it gives up.
constexpr int temporary_name_attempts = 100;

// Makes the temporary name that a save of `path` tries at `attempt`
// (counting from 0):
// "<path>.<8 letters and digits from seed and attempt>.tmp". The file's own
// name is cut short (at a character boundary) where the temporary name
// would pass a folder's limit on a name, file_name_capacity bytes. Returns
// false if the name does not fit in `capacity` bytes with its NUL.
bool temporary_name(const char* path, std::uint64_t seed, int attempt, char* out,
                    std::size_t capacity);

// Where the file's own name starts in the `length` bytes of `path`: after
// its last folder separator. The separators are found character by
// character (on Windows a separator can be '\\', which can also be the
// second byte of a GBK character).
std::size_t own_name_at(const char* path, std::size_t length);

#endif  // FILES_REPLACE_FILE_H
