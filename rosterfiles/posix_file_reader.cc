// Reading files on POSIX systems, through the file descriptors themselves.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rosterfiles/file_reader.h"

namespace {

class posix_file_reader final : public file_reader {
 public:
  int open(const char* path) override {
    int fd;
    do {
      // Not waiting for a writer of a pipe, nor for a device, nor taking
      // a terminal as the program's own.
      fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == ENOENT ? missing : unopenable;
    // A folder, a pipe or a device opens, but holds no saved roster: only
    // a plain file is read.
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      ::close(fd);
      return unopenable;
    }
    return fd;
  }

  long long read(int file, char* buffer, std::size_t capacity) override {
    for (;;) {
      ssize_t got = ::read(file, buffer, capacity);
      if (got >= 0 || errno != EINTR) return got;
    }
  }

  void close(int file) override { ::close(file); }
};

}  // namespace

file_reader& native_file_reader() {
  static posix_file_reader files;
  return files;
}
