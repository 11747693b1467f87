/*
 * Writes to the path with .tmp added, then moves that file onto the path if write and close both
 * succeeded.
 */
#include "rosterfiles/replace_file.h"

#include <cstring>

save_result replace_file(file_system& files, const char* path,
                         const char* data, std::size_t size) {
  static const char suffix[] = ".tmp";
  char temporary[4096];
  std::size_t length = std::strlen(path);
  // The suffix counts 5 bytes with its closing zero, so a path of 4091 bytes just fits.
  if (length + sizeof suffix > sizeof temporary) return save_result::cannot_open;
  std::memcpy(temporary, path, length);
  std::memcpy(temporary + length, suffix, sizeof suffix);

  int file = files.create(temporary);
  if (file < 0) return save_result::cannot_open;
  bool written = files.write(file, data, size);
  bool closed = files.close(file);
  if (written && closed && files.replace(temporary, path)) {
    return save_result::saved;
  }
  files.remove(temporary);
  return save_result::write_failed;
}
