// Writing a file so that a failure never costs the last good copy: the new
// bytes go to a temporary file beside the target, which replaces the target
// in one step only once every byte is known to be written.
#ifndef ROSTERFILES_REPLACE_FILE_H
#define ROSTERFILES_REPLACE_FILE_H

#include <cstddef>

#include "rosterfiles/file_system.h"

enum class save_result {
  saved,
  cannot_open,   // the file could not be created; nothing was written
  write_failed,  // writing, closing or replacing failed; the target is as it was
};

save_result replace_file(file_system& files, const char* path,
                         const char* data, std::size_t size);

#endif  // ROSTERFILES_REPLACE_FILE_H
