// Standard input, output and error on POSIX systems, used through the file
// descriptors themselves: one read for each block of input, and one write
// for each flush. On a terminal whose locale is neither GB18030 nor GBK
// (UTF-8 above all), all three are converted.
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "terminal/posix_converting_streams.h"
#include "terminal/standard_console.h"
#include "texts/texts.h"

namespace {

// Ctrl+C at a terminal. The handler only notes it, by writing to a pipe
// that the waits for input also watch, so that a wait that begins just
// after the Ctrl+C still sees it.
int interrupt_pipe[2] = {-1, -1};

void note_interrupt(int) {
  int saved = errno;
  char byte = 0;
  (void)!::write(interrupt_pipe[1], &byte, 1);
  errno = saved;
}

// How long a paste may pause and still count as one paste. A person typing
// is slower than this.
constexpr int quiet_milliseconds = 200;

class descriptor_source final : public byte_source {
 public:
  descriptor_source() {
    if (!terminal_ || pipe(interrupt_pipe) != 0) return;
    for (int fd : interrupt_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    // No SA_RESTART, so a read cut short by the signal ends as an
    // interrupt. Where the program was started with Ctrl+C ignored (in the
    // background, say), it stays ignored.
    struct sigaction before {};
    if (sigaction(SIGINT, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = note_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
  }

  std::size_t read(char* buffer, std::size_t capacity) override {
    for (;;) {
      // (A Ctrl+C can come in the moment between the wait and the read. The
      // terminal answers it by throwing away the line, and the read waits
      // for the next line; the Ctrl+C is seen then.)
      if (terminal_ && !wait_for_typing()) return 0;
      ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno == EINTR) continue;
      // A parent may have made the stream non-blocking. Then finding
      // nothing there yet does not mean the end of input: wait for input,
      // then read again.
      if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
      pollfd ready = {STDIN_FILENO, POLLIN, 0};
      if (poll(&ready, 1, -1) < 0 && errno != EINTR) return 0;
    }
  }

  // Drops what the terminal holds that was typed and not yet read: the rest
  // of a paste, the lines typed ahead and the line being typed. It also
  // drops everything that comes until the terminal has been quiet for a
  // moment, however long the paste is. A Ctrl+C in the meantime is kept for
  // the next read.
  bool drop_typed_ahead() override {
    if (!terminal_) return false;
    for (;;) {
      tcflush(STDIN_FILENO, TCIFLUSH);
      pollfd ready = {STDIN_FILENO, POLLIN, 0};
      int got = poll(&ready, 1, quiet_milliseconds);
      if (got == 0 || (got < 0 && errno != EINTR) || (ready.revents & (POLLHUP | POLLERR))) break;
    }
    // Drop what came during the quiet moment without a line end yet.
    tcflush(STDIN_FILENO, TCIFLUSH);
    return true;
  }

  bool is_terminal() const override { return terminal_; }

  bool take_interrupt() override {
    bool was = interrupted_;
    interrupted_ = false;
    return was;
  }

  void end_interrupted() override {
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
  }

 private:
  // Waits until the terminal has something to read. Returns false, and
  // notes the interrupt, if Ctrl+C came first.
  bool wait_for_typing() {
    for (;;) {
      pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {interrupt_pipe[0], POLLIN, 0}};
      int count = interrupt_pipe[0] >= 0 ? 2 : 1;
      if (poll(ready, count, -1) < 0) {
        if (errno == EINTR) continue;
        return true;  // the read says what is wrong
      }
      if (count == 2 && (ready[1].revents & POLLIN)) {
        char drained[64];
        while (::read(interrupt_pipe[0], drained, sizeof drained) > 0) {
        }
        interrupted_ = true;
        return false;
      }
      if (ready[0].revents != 0) return true;
    }
  }

  bool terminal_ = isatty(STDIN_FILENO) != 0;
  bool interrupted_ = false;
};

class descriptor_sink final : public byte_sink {
 public:
  explicit descriptor_sink(int fd = STDOUT_FILENO) : fd_(fd) {
    // A closed pipe must fail the write, not kill the program.
    signal(SIGPIPE, SIG_IGN);
  }

  bool write(const char* data, std::size_t size) override {
    while (size > 0) {
      ssize_t put = ::write(fd_, data, size);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // The output is non-blocking, as a terminal shared with a
        // non-blocking standard input is. Wait until it takes more.
        pollfd ready = {fd_, POLLOUT, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) return false;
        continue;
      }
      if (put <= 0) return false;
      data += put;
      size -= static_cast<std::size_t>(put);
    }
    return true;
  }

 private:
  int fd_;
};

// Hands out one text's bytes.
class text_source final : public byte_source {
 public:
  explicit text_source(std::string_view text) : text_(text) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    std::size_t size = text_.size() < capacity ? text_.size() : capacity;
    std::memcpy(buffer, text_.data(), size);
    text_.remove_prefix(size);
    return size;
  }

 private:
  std::string_view text_;
};

// Sets `codeset` to the codeset named in the locale's own name, as in
// zh_CN.UTF-8@pinyin: the part after the '.', up to an '@'. It is left
// empty if the name gives no codeset.
void codeset_from_locale_name(char* codeset, std::size_t capacity) {
  codeset[0] = '\0';
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != '\0') break;
  }
  if (name == nullptr) return;
  const char* dot = std::strchr(name, '.');
  if (dot == nullptr) return;
  std::size_t length = std::strcspn(dot + 1, "@");
  if (length >= capacity) return;
  std::memcpy(codeset, dot + 1, length);
  codeset[length] = '\0';
}

// The console's encoding, taken from the locale (LC_CTYPE from the
// environment), or nullptr when GB18030 bytes pass as they are. A locale
// that is named but not installed still gives its encoding in its name.
const char* console_codeset() {
  static char named[64];
  static const char* codeset = []() -> const char* {
    const char* name = nullptr;
    if (setlocale(LC_CTYPE, "") != nullptr) {
      name = nl_langinfo(CODESET);
    } else {
      codeset_from_locale_name(named, sizeof named);
      name = named;  // with no codeset named, taken as the C locale's
    }
    if (name == nullptr || *name == '\0' || codeset_is_gbk_or_ascii(name)) return nullptr;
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

byte_sink& standard_error() {
  static descriptor_sink sink(STDERR_FILENO);
  const char* codeset = console_codeset();
  if (codeset == nullptr) return sink;
  static converting_sink converting(sink, codeset);
  return converting.ready() ? static_cast<byte_sink&>(converting) : sink;
}

dialogue_console dialogue_output() {
  const char* codeset = console_codeset();
  if (codeset != nullptr && codeset_is_utf8(codeset)) {
    static iconv_utf8_printer printer;
    static const terminal_encoding utf8_terminal{&utf8_texts, &printer};
    static descriptor_sink sink;
    if (printer.ready()) return {sink, utf8_terminal};
  }
  return {standard_output(), gbk_terminal};
}

const char* standard_output_codeset() { return console_codeset(); }

std::string gbk_from_command_line(std::string_view text) {
  const char* codeset = console_codeset();
  if (codeset == nullptr) return std::string(text);
  text_source from(text);
  auto converting = std::make_unique<converting_source>(from, codeset);
  if (!converting->ready()) return std::string(text);
  std::string gbk;
  char piece[256];
  while (std::size_t got = converting->read(piece, sizeof piece)) gbk.append(piece, got);
  return gbk;
}
