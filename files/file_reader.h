// The program's edge to the file system for reading: a saved roster, and
// a spreadsheet file written before it is put in place, are read through
// here, so a test can hand a file out in pieces and make any step fail.
#ifndef FILES_FILE_READER_H
#define FILES_FILE_READER_H

#include <cstddef>

enum class read_open_result {
  opened,
  missing,      // there is no file by that name
  cannot_open,  // there is, but it cannot be read: no plain file, no
                // permission, or locked by a save that never ends
};

enum class read_piece_result {
  read,    // `size` bytes, 1 or more, are in the buffer
  ended,   // the end of the file: nothing more to read
  failed,  // reading failed
};

class file_reader {
 public:
  // Opens an existing file for reading: `file` is its handle once opened.
  virtual read_open_result open(const char* path, int& file) = 0;
  // Reads the next piece of the file, up to `capacity` bytes (more than
  // 0) of it; `size` says how many, when the result is `read`.
  virtual read_piece_result read(int file, char* buffer, std::size_t capacity,
                                 std::size_t& size) = 0;
  virtual void close(int file) = 0;

 protected:
  ~file_reader() = default;
};

#endif  // FILES_FILE_READER_H
