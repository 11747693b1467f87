// Standard input and output on POSIX systems, through the file descriptors
// themselves: one read per block of input, one write per flush.
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "console/standard_console.h"

namespace {

class descriptor_source final : public byte_source {
 public:
  std::size_t read(char* buffer, std::size_t capacity) override {
    for (;;) {
      ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) return 0;
    }
  }
};

class descriptor_sink final : public byte_sink {
 public:
  descriptor_sink() {
    // A closed pipe must fail the write, not kill the program.
    signal(SIGPIPE, SIG_IGN);
  }

  bool write(const char* data, std::size_t size) override {
    while (size > 0) {
      ssize_t put = ::write(STDOUT_FILENO, data, size);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      data += put;
      size -= static_cast<std::size_t>(put);
    }
    return true;
  }
};

}  // namespace

byte_source& standard_input() {
  static descriptor_source source;
  return source;
}

byte_sink& standard_output() {
  static descriptor_sink sink;
  return sink;
}
