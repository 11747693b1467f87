/*
 * Gathers a file into one string by reads of at most 64 KiB, and closes an opened file whichever
 * way the loop ends.
 */
#include "rosterfiles/file_reader.h"

read_result read_whole_file(file_reader& files, const char* path, std::size_t limit,
                            std::string& bytes) {
  bytes.clear();
  int file = files.open(path);
  if (file == file_reader::missing) return read_result::missing;
  if (file < 0) return read_result::cannot_open;
  constexpr std::size_t piece = 64 * 1024;
  read_result result = read_result::read;
  for (;;) {
    // One byte past the limit tells a file of `limit` bytes from a longer one.
    std::size_t room = limit + 1 - bytes.size();
    // With a limit of 100 the first read asks for 101 bytes.
    std::size_t want = room < piece ? room : piece;
    std::size_t had = bytes.size();
    bytes.resize(had + want);
    long long got = files.read(file, bytes.data() + had, want);
    if (got < 0 || static_cast<unsigned long long>(got) > want) {
      result = read_result::cannot_read;
      break;
    }
    bytes.resize(had + static_cast<std::size_t>(got));
    // A read may give fewer bytes than asked before the end; only 0 ends the file.
    if (got == 0) break;
    if (bytes.size() > limit) {
      result = read_result::too_large;
      break;
    }
  }
  files.close(file);
  if (result != read_result::read) bytes.clear();
  return result;
}
