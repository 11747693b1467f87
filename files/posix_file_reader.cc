// Reading files on POSIX systems, through the file descriptors themselves.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "files/native_file_reader.h"
#include "files/posix_lock.h"

namespace {

// Takes a shared lock on the open file. A save that writes the file in
// place holds the lock alone from the moment it empties the file until its
// last byte is on storage, so a file read under this lock is whole. A file
// system without locks (some network ones) has no save to wait for.
bool lock_for_reading(int fd) {
  lock_result got = lock_within(fd, LOCK_SH, lock_wait_ms);
  return got == lock_result::locked || got == lock_result::unavailable;
}

class posix_file_reader final : public file_reader {
 public:
  read_open_result open(const char* path, int& file) override {
    int fd;
    do {
      // Do not wait for a pipe's writer or for a device, and do not take a
      // terminal as the program's controlling terminal.
      fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == ENOENT ? read_open_result::missing : read_open_result::cannot_open;
    // A folder, a pipe or a device opens, but holds no saved roster: only
    // a plain file is read.
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !lock_for_reading(fd)) {
      ::close(fd);
      return read_open_result::cannot_open;
    }
    file = fd;
    return read_open_result::opened;
  }

  read_piece_result read(int file, char* buffer, std::size_t capacity, std::size_t& size) override {
    for (;;) {
      ssize_t got = ::read(file, buffer, capacity);
      if (got > 0) {
        size = static_cast<std::size_t>(got);
        return read_piece_result::read;
      }
      if (got == 0) return read_piece_result::ended;
      if (errno != EINTR) return read_piece_result::failed;
    }
  }

  void close(int file) override { ::close(file); }
};

}  // namespace

file_reader& native_file_reader() {
  static posix_file_reader files;
  return files;
}
