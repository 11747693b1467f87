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
  read_open_result open(const char* path, int& file) override {
    int fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return errno == ENOENT ? read_open_result::missing : read_open_result::cannot_open;
    // A device (CON, NUL) or a pipe opens, but holds no saved roster: only
    // a plain file is read.
    struct _stat64 status;
    if (_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
      _close(fd);
      return read_open_result::cannot_open;
    }
    file = fd;
    return read_open_result::opened;
  }

  read_piece_result read(int file, char* buffer, std::size_t capacity, std::size_t& size) override {
    unsigned int chunk = capacity > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(capacity);
    int got = _read(file, buffer, chunk);
    if (got < 0) return read_piece_result::failed;
    if (got == 0) return read_piece_result::ended;
    size = static_cast<std::size_t>(got);
    return read_piece_result::read;
  }

  void close(int file) override { _close(file); }
};

}  // namespace

file_reader& native_file_reader() {
  static windows_file_reader files;
  return files;
}
