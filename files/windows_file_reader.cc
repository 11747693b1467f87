// Reading files on Windows, through the C runtime's descriptors in binary
// mode, so the bytes come as they are stored.
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "files/native_file_reader.h"

namespace {

class windows_file_reader final : public file_reader {
 public:
  int open(const char* path) override {
    int fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return errno == ENOENT ? missing : unopenable;
    // A device (CON, NUL) or a pipe opens, but holds no saved roster: only
    // a plain file is read.
    struct _stat64 status;
    if (_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
      _close(fd);
      return unopenable;
    }
    return fd;
  }

  long long read(int file, char* buffer, std::size_t capacity) override {
    unsigned int chunk = capacity > 0x40000000u ? 0x40000000u
                                                : static_cast<unsigned int>(capacity);
    return _read(file, buffer, chunk);
  }

  void close(int file) override { _close(file); }
};

}  // namespace

file_reader& native_file_reader() {
  static windows_file_reader files;
  return files;
}
