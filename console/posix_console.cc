// Standard input and output on POSIX systems, through the file descriptors
// themselves: one read per block of input, one write per flush. On a
// terminal whose locale is not GBK (UTF-8 above all), both are converted.
#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <unistd.h>

#include "console/converting_streams.h"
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

// The console's encoding, from the locale (LC_CTYPE from the
// environment), or nullptr when GBK bytes pass as they are.
const char* console_codeset() {
  static const char* codeset = [] {
    if (setlocale(LC_CTYPE, "") == nullptr) return static_cast<const char*>(nullptr);
    const char* name = nl_langinfo(CODESET);
    if (name == nullptr || *name == '\0' || codeset_is_gbk_or_ascii(name)) {
      return static_cast<const char*>(nullptr);
    }
    return name;
  }();
  return codeset;
}

}  // namespace

byte_source& standard_input() {
  static descriptor_source source;
  const char* codeset = console_codeset();
  if (codeset == nullptr) return source;
  static converting_source converting(source, codeset);
  return converting.ready() ? static_cast<byte_source&>(converting) : source;
}

byte_sink& standard_output() {
  static descriptor_sink sink;
  const char* codeset = console_codeset();
  if (codeset == nullptr) return sink;
  static converting_sink converting(sink, codeset);
  return converting.ready() ? static_cast<byte_sink&>(converting) : sink;
}
