/*
 * Gathers a file piece by piece through the file_reader until it reports the end; once opened, the
 * file is closed whatever the result.
 */
#include "files/read_whole_file.h"

read_result read_whole_file(file_reader& files, const char* path, std::size_t limit,
                            std::string& bytes) {
  bytes.clear();
  int file = -1;
  switch (files.open(path, file)) {
    case read_open_result::opened:
      break;
    case read_open_result::missing:
      return read_result::missing;
    case read_open_result::cannot_open:
      return read_result::cannot_open;
  }
  read_result result = read_result::read;
  char piece[64 * 1024];
  for (;;) {
    std::size_t got = 0;
    read_piece_result step = files.read(file, piece, sizeof piece, got);
    if (step == read_piece_result::ended) break;
    // A read of no bytes counts as a failure, or the loop might never end.
    if (step != read_piece_result::read || got == 0 || got > sizeof piece) {
      result = read_result::cannot_read;
      break;
    }
    // bytes never outgrows limit, so this cannot wrap: with limit 10 and 8 held, 3 more are
    // refused.
    if (got > limit - bytes.size()) {
      result = read_result::too_large;
      break;
    }
    bytes.append(piece, got);
  }
  files.close(file);
  if (result != read_result::read) bytes.clear();
  return result;
}
