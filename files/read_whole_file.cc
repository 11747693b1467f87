#include "files/read_whole_file.h"

read_result read_whole_file(file_reader& files, const char* path, std::size_t limit,
                            std::string& bytes) {
  bytes.clear();
  int file = files.open(path);
  if (file == file_reader::missing) return read_result::missing;
  if (file < 0) return read_result::cannot_open;
  read_result result = read_result::read;
  char piece[64 * 1024];
  for (;;) {
    long long got = files.read(file, piece, sizeof piece);
    if (got < 0 || static_cast<unsigned long long>(got) > sizeof piece) {
      result = read_result::cannot_read;
      break;
    }
    if (got == 0) break;
    if (static_cast<std::size_t>(got) > limit - bytes.size()) {
      result = read_result::too_large;
      break;
    }
    bytes.append(piece, static_cast<std::size_t>(got));
  }
  files.close(file);
  if (result != read_result::read) bytes.clear();
  return result;
}
