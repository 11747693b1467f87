// The program's edge to the file system for reading: a saved roster is read
// through here, so a test can hand it out in pieces and make any step fail.
#ifndef ROSTERFILES_FILE_READER_H
#define ROSTERFILES_FILE_READER_H

#include <cstddef>
#include <string>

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

// The real files of the platform the program runs on.
file_reader& native_file_reader();

enum class read_result { read, missing, cannot_open, cannot_read, too_large };

// Reads the whole file at `path` into `bytes`, refusing one of more than
// `limit` bytes. `bytes` holds the file only when the result is `read`.
read_result read_whole_file(file_reader& files, const char* path, std::size_t limit,
                            std::string& bytes);

#endif  // ROSTERFILES_FILE_READER_H
