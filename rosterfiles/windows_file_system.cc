// Files on Windows, through the C runtime's descriptors in binary mode; the
// replace step is a replacing move.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "rosterfiles/native_file_system.h"

namespace {

class windows_file_system final : public file_system {
 public:
  int create(const char* path) override {
    // _O_BINARY keeps the runtime from writing each line feed as CR LF; _O_TRUNC empties a file
    // already there, and _O_NOINHERIT keeps the descriptor out of child processes.
    return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
  }

  bool write(int file, const char* data, std::size_t size) override {
    while (size > 0) {
      // _write returns an int, so a piece stays at 1 GiB or less, a count an int can hold.
      unsigned int chunk = size > 0x40000000u ? 0x40000000u
                                              : static_cast<unsigned int>(size);
      int put = _write(file, data, chunk);
      // A short write is not a failure: the loop goes on with the rest.
      if (put <= 0) return false;
      data += put;
      size -= static_cast<std::size_t>(put);
    }
    return true;
  }

  bool close(int file) override { return _close(file) == 0; }

  bool replace(const char* from, const char* to) override {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }

  void remove(const char* path) override { DeleteFileA(path); }
};

}  // namespace

file_system& native_file_system() {
  static windows_file_system files;
  return files;
}
