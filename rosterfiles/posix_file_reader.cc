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
      fd = ::open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == ENOENT ? missing : unopenable;
    // A folder opens, but holds no bytes to read.
    struct stat status;
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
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
