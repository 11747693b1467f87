// Files on POSIX systems, through the file descriptors themselves.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "rosterfiles/native_file_system.h"

namespace {

class posix_file_system final : public file_system {
 public:
  int create(const char* path) override {
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
#ifdef O_NOFOLLOW
    flags |= O_NOFOLLOW;
#endif
    int fd;
    do {
      fd = ::open(path, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
  }

  bool write(int file, const char* data, std::size_t size) override {
    while (size > 0) {
      ssize_t put = ::write(file, data, size);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      data += put;
      size -= static_cast<std::size_t>(put);
    }
    return true;
  }

  bool close(int file) override { return ::close(file) == 0; }

  bool replace(const char* from, const char* to) override {
    return ::rename(from, to) == 0;
  }

  void remove(const char* path) override { ::unlink(path); }
};

}  // namespace

file_system& native_file_system() {
  static posix_file_system files;
  return files;
}
