// The program's edge to the file system for reading: a saved roster is read
// through here, so a test can hand it out in pieces and make any step fail.
#ifndef FILES_FILE_READER_H
#define FILES_FILE_READER_H

#include <cstddef>

class file_reader {
 public:
  // What open returns when it gives no handle.
  static constexpr int missing = -1;     // there is no file by that name
  static constexpr int unopenable = -2;  // there is, but it cannot be read

  // Opens an existing file for reading. Returns a handle (0 or more), or
  // `missing` or `unopenable`.
  virtual int open(const char* path) = 0;
  // Reads up to `capacity` bytes. Returns the count read, 0 at the end of
  // the file, or -1 if reading failed.
  virtual long long read(int file, char* buffer, std::size_t capacity) = 0;
  virtual void close(int file) = 0;

 protected:
  ~file_reader() = default;
};

#endif  // FILES_FILE_READER_H
