// The program's boundary with the file system for reading. A saved roster,
// and a spreadsheet file written before it is put in place, are read
// through here, so that a test can hand a file out in pieces and make any
// step fail.
#ifndef FILES_FILE_READER_H
#define FILES_FILE_READER_H

#include <cstddef>

enum class read_open_result {
  opened,
  missing,      // there is no file by that name
  cannot_open,  // there is one, but it cannot be read: it is not a plain
                // file, there is no permission, or a save that never ends
                // holds its lock
};

enum class read_piece_result {
  read,    // `size` bytes, 1 or more, are in the buffer
  ended,   // the end of the file: nothing more to read
  failed,  // reading failed
};

class file_reader {
 public:
  // Opens an existing file for reading. Once it is opened, `file` is its
  // handle.
  virtual read_open_result open(const char* path, int& file) = 0;
  // Reads the next piece of the file, up to `capacity` bytes (which is more
  // than 0). When the result is `read`, `size` says how many were read.
  virtual read_piece_result read(int file, char* buffer, std::size_t capacity,
                                 std::size_t& size) = 0;
  virtual void close(int file) = 0;

 protected:
  ~file_reader() = default;
};

#endif  // FILES_FILE_READER_H
