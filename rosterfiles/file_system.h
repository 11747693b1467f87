// The program's edge to the file system: all file writing goes through
// here, so a test can make any step fail.
#ifndef ROSTERFILES_FILE_SYSTEM_H
#define ROSTERFILES_FILE_SYSTEM_H

#include <cstddef>

class file_system {
 public:
  // Creates a file for writing, emptying it if it exists. Returns a handle,
  // or -1 if the file cannot be created.
  virtual int create(const char* path) = 0;
  // Writes all `size` bytes; false if they could not all be written.
  virtual bool write(int file, const char* data, std::size_t size) = 0;
  // Closes the file; false if what was written may not all be in it.
  virtual bool close(int file) = 0;
  // Moves the file `from` onto the path `to` in one step, replacing any
  // file there.
  virtual bool replace(const char* from, const char* to) = 0;
  // Removes the file, if it is there.
  virtual void remove(const char* path) = 0;

 protected:
  ~file_system() = default;
};

#endif  // ROSTERFILES_FILE_SYSTEM_H
