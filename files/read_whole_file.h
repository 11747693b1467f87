// Reads a whole file into memory, up to a limit, through a file_reader.
#ifndef FILES_READ_WHOLE_FILE_H
#define FILES_READ_WHOLE_FILE_H

#include <cstddef>
#include <string>

#include "files/file_reader.h"

enum class read_result { read, missing, cannot_open, cannot_read, too_large };

// Reads the whole file at `path` into `bytes`, and refuses a file of more
// than `limit` bytes. `bytes` holds the file only when the result is
// `read`.
read_result read_whole_file(file_reader& files, const char* path, std::size_t limit,
                            std::string& bytes);

#endif  // FILES_READ_WHOLE_FILE_H
