// Standard input, output and error on Windows. A stream that is a real
// console is read with ReadConsoleW and written with WriteConsoleW, and
// converted from and to GB18030 by the system's own code page 54936 (or
// 936, GBK, where the system lacks it). So the dialogue shows correctly,
// and what is typed arrives whole, whatever code page the console has. The
// console's code page is never changed, so nothing is left to restore
// however the program ends. Redirected streams carry the bytes as they are,
// through ReadFile and WriteFile, with one call per block. Every line feed
// printed goes out as CR LF, as a text-mode stream writes it.
#include <windows.h>

#include <cstring>
#include <memory>

#include "characters/gb18030.h"
#include "terminal/standard_console.h"

namespace {

constexpr UINT gb18030_code_page = 54936;
constexpr UINT gbk_code_page = 936;

// The code page of the roster's bytes: GB18030 where the system has it
// (every Windows since XP), otherwise GBK, which still covers every GBK
// name.
UINT roster_code_page() {
  static const UINT page = IsValidCodePage(gb18030_code_page) ? gb18030_code_page : gbk_code_page;
  return page;
}

bool is_console(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// The event that the handler sets when Ctrl+C or Ctrl+Break is pressed at
// the console. The system runs the handler on a thread of its own.
HANDLE interrupt_event = nullptr;
// The console's input. The handler writes an Enter of its own into it to
// end the line being read, for where the system does not end the read
// itself (Wine). The read then finds the Ctrl+C noted and throws that line
// away.
HANDLE interrupted_console = nullptr;
// How many runs of the handler are under way. The program ends only once
// none is, because otherwise Wine may wrongly report the end of a program
// that was cut off during one (as status 0, or a SIGKILL).
volatile LONG handlers_running = 0;

BOOL WINAPI note_interrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;  // closing: as usual
  InterlockedIncrement(&handlers_running);
  // Note the interrupt first, so that the read that the Enter ends finds
  // it. (If the Enter comes after what it was meant for is over, it is only
  // an empty line, and no answer is lost by it.)
  SetEvent(interrupt_event);
  INPUT_RECORD enter[2] = {};
  for (int i = 0; i < 2; ++i) {
    enter[i].EventType = KEY_EVENT;
    enter[i].Event.KeyEvent.bKeyDown = i == 0;
    enter[i].Event.KeyEvent.wRepeatCount = 1;
    enter[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    enter[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  WriteConsoleInputW(interrupted_console, enter, 2, &written);
  InterlockedDecrement(&handlers_running);
  return TRUE;
}

// How long a paste may pause and still count as one paste. A person typing
// is slower than this.
constexpr DWORD quiet_milliseconds = 200;

// What the operator types at a console, as GB18030 bytes.
class console_source final : public byte_source {
 public:
  explicit console_source(HANDLE console) : console_(console) { catch_interrupts(); }

  std::size_t read(char* buffer, std::size_t capacity) override {
    while (at_ == end_) {
      if (!read_console()) return 0;
    }
    std::size_t size = end_ - at_ < capacity ? end_ - at_ : capacity;
    std::memcpy(buffer, converted_ + at_, size);
    at_ += size;
    return size;
  }

  // Drops what the console's own buffer holds: the rest of a paste and the
  // lines typed ahead. It also drops everything that comes until the
  // console has been quiet for a moment, however long the paste is.
  bool drop_typed_ahead() override {
    do {
      FlushConsoleInputBuffer(console_);
    } while (WaitForSingleObject(console_, quiet_milliseconds) == WAIT_OBJECT_0);
    // A Ctrl+C noted late, after its read had already ended, is not meant
    // for what is asked next.
    if (interrupt_event != nullptr) ResetEvent(interrupt_event);
    at_ = end_ = 0;
    held_ = 0;
    at_line_start_ = true;
    return true;
  }

  bool is_terminal() const override { return true; }

  bool take_interrupt() override {
    bool was = interrupted_;
    interrupted_ = false;
    return was;
  }

  // Ends the program as the system's own handler of Ctrl+C does, once the
  // handler's runs are over (under Wine, an ExitProcess, or an end during a
  // run, races the handler's thread).
  void end_interrupted() override {
    for (int waited = 0; waited < 1000 && InterlockedCompareExchange(&handlers_running, 0, 0) > 0;
         ++waited) {
      Sleep(1);
    }
    Sleep(20);  // and for the system's thread that ran it to return
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  }

 private:
  // This handler is set after every other one (such as the file system's,
  // which waits for a save when the console is closed; the programs make
  // the file system first). So it is asked first, and it keeps Ctrl+C for
  // the dialogue.
  void catch_interrupts() {
    interrupt_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (interrupt_event == nullptr) return;
    interrupted_console = console_;
    SetConsoleCtrlHandler(note_interrupt, TRUE);
  }

  // Whether Ctrl+C came, waiting up to `wait` milliseconds for it. Ctrl+C
  // cuts a read short, and its handler may run a moment after.
  bool interrupt_came(DWORD wait) {
    if (interrupt_event == nullptr || WaitForSingleObject(interrupt_event, wait) != WAIT_OBJECT_0) {
      return false;
    }
    interrupted_ = true;
    return true;
  }

  // Waits for typing and converts it. Returns false once the console is
  // gone, at Ctrl+Z, and at Ctrl+C.
  bool read_console() {
    if (interrupt_came(0)) return false;
    DWORD got = 0;
    BOOL read = ReadConsoleW(console_, typed_ + held_, static_cast<DWORD>(typed_capacity - held_),
                             &got, nullptr);
    if (!read || got == 0) {
      // This may be the system's own end of a read at Ctrl+C; its handler
      // may run a moment later.
      bool aborted = !read && GetLastError() == ERROR_OPERATION_ABORTED;
      if (!interrupt_came(100) && aborted) interrupted_ = true;
      return false;
    }
    if (interrupt_came(0)) return false;
    // Ctrl+Z at the start of a line ends the input, as on every Windows
    // console.
    if (held_ == 0 && at_line_start_ && typed_[0] == 0x1A) return false;
    std::size_t units = held_ + got;
    at_line_start_ = typed_[units - 1] == L'\n';
    // The first half of a character beyond the BMP waits for its second.
    held_ = IS_HIGH_SURROGATE(typed_[units - 1]) ? 1 : 0;
    units -= held_;
    at_ = 0;
    end_ = 0;
    if (units > 0) {
      int size = convert(typed_, units, converted_, sizeof converted_);
      if (size > 0) {
        end_ = static_cast<std::size_t>(size);
      } else {
        end_ = convert_one_by_one(units);
      }
    }
    if (held_ != 0) typed_[0] = typed_[units];
    return true;
  }

  // Converts the `units` UTF-16 units at `wide` exactly to the roster's
  // code page, into at most `capacity` bytes at `bytes`. Returns the number
  // of bytes, or 0 if any character has no exact form in that code page (or
  // if the console could not give the character: a U+FFFD stands for what
  // it could not read).
  static int convert(const wchar_t* wide, std::size_t units, char* bytes, std::size_t capacity) {
    for (std::size_t i = 0; i < units; ++i) {
      if (wide[i] == 0xFFFD) return 0;
    }
    UINT page = roster_code_page();
    BOOL defaulted = FALSE;
    int size = page == gb18030_code_page
                   ? WideCharToMultiByte(page, WC_ERR_INVALID_CHARS, wide, static_cast<int>(units),
                                         bytes, static_cast<int>(capacity), nullptr, nullptr)
                   : WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(units),
                                         bytes, static_cast<int>(capacity), nullptr, &defaulted);
    return defaulted ? 0 : size;
  }

  // Converts the typed units character by character. Each character that
  // cannot be converted exactly becomes the mark of what could not be
  // converted, so the answer that holds it is refused. Returns the number
  // of bytes made.
  std::size_t convert_one_by_one(std::size_t units) {
    std::size_t end = 0;
    for (std::size_t at = 0; at < units;) {
      std::size_t length = 1;
      if (IS_HIGH_SURROGATE(typed_[at]) && at + 1 < units && IS_LOW_SURROGATE(typed_[at + 1])) {
        length = 2;
      }
      int size = convert(typed_ + at, length, converted_ + end, sizeof converted_ - end);
      if (size > 0) {
        end += static_cast<std::size_t>(size);
      } else {
        converted_[end++] = gb18030_unconvertible;
      }
      at += length;
    }
    return end;
  }

  static constexpr std::size_t typed_capacity = 4096;

  HANDLE console_;
  wchar_t typed_[typed_capacity];
  std::size_t held_ = 0;  // a high surrogate kept from the last read
  bool at_line_start_ = true;
  bool interrupted_ = false;
  char converted_[typed_capacity * gb18030_max_character];
  std::size_t at_ = 0;
  std::size_t end_ = 0;
};

// What the program prints, shown on a console.
class console_sink final : public byte_sink {
 public:
  explicit console_sink(HANDLE console) : console_(console) {}

  bool write(const char* data, std::size_t size) override {
    while (size > 0) {
      // The start of a character cut off by the previous write goes first.
      std::size_t take = size < sizeof staged_ - held_ ? size : sizeof staged_ - held_;
      std::memcpy(staged_ + held_, data, take);
      data += take;
      size -= take;
      std::size_t staged = held_ + take;
      std::size_t whole = gb18030_complete_prefix(staged_, staged);
      if (!show(whole)) return false;
      held_ = staged - whole;
      std::memmove(staged_, staged_ + whole, held_);
    }
    return true;
  }

 private:
  // Converts the first `size` staged bytes, which are whole characters, and
  // writes them out.
  bool show(std::size_t size) {
    UINT page = roster_code_page();
    int units = size == 0 ? 0
                          : MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, staged_,
                                                static_cast<int>(size), wide_, wide_capacity);
    if (size > 0 && units <= 0) {
      // Some bytes are not a character of the code page. Convert character
      // by character, and each of those becomes one '?'.
      units = 0;
      for (std::size_t at = 0; at < size;) {
        std::size_t length = gb18030_length(staged_ + at, size - at);
        int got = length == 0 ? 0
                              : MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, staged_ + at,
                                                    static_cast<int>(length), wide_ + units,
                                                    wide_capacity - units);
        if (got <= 0) {
          wide_[units] = L'?';
          got = 1;
        }
        units += got;
        at += length == 0 ? 1 : length;
      }
    }
    // LF becomes CR LF.
    std::size_t used = 0;
    for (int i = 0; i < units; ++i) {
      if (wide_[i] == L'\n') lines_[used++] = L'\r';
      lines_[used++] = wide_[i];
    }
    for (std::size_t at = 0; at < used;) {
      DWORD piece = used - at < 8192 ? static_cast<DWORD>(used - at) : 8192;
      DWORD written = 0;
      if (!WriteConsoleW(console_, lines_ + at, piece, &written, nullptr) || written == 0) {
        return false;
      }
      at += written;
    }
    return true;
  }

  static constexpr int wide_capacity = 16 * 1024;

  HANDLE console_;
  // Every byte becomes at most one UTF-16 unit, so one staged piece fits in
  // wide_.
  char staged_[wide_capacity];
  std::size_t held_ = 0;  // the start of a character split across writes
  wchar_t wide_[wide_capacity];
  wchar_t lines_[2 * wide_capacity];
};

// Redirected standard input: the bytes as they come.
class handle_source final : public byte_source {
 public:
  explicit handle_source(HANDLE handle) : handle_(handle) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    DWORD chunk = capacity > 0x10000 ? 0x10000 : static_cast<DWORD>(capacity);
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(handle_, buffer, chunk, &got, nullptr)) {
        return 0;  // a broken pipe or a closed stream: the end of input
      }
      if (got > 0) return got;
      // Nothing was read. That is the end of a file, but from a pipe it may
      // be only an empty write, while the writer is still there to send
      // more.
      if (GetFileType(handle_) != FILE_TYPE_PIPE || !writer_still_there()) return 0;
    }
  }

 private:
  // Peeking at a pipe whose writer has gone fails (a broken pipe). A pipe
  // that cannot be peeked at all is taken as ended too.
  bool writer_still_there() {
    DWORD available = 0;
    return PeekNamedPipe(handle_, nullptr, 0, nullptr, &available, nullptr) != 0;
  }

  HANDLE handle_;
};

// Redirected standard output: the bytes as they are, with LF as CR LF.
class handle_sink final : public byte_sink {
 public:
  explicit handle_sink(HANDLE handle) : handle_(handle) {}

  bool write(const char* data, std::size_t size) override {
    std::size_t used = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (used + 2 > sizeof lines_ && !put(used)) return false;
      if (data[i] == '\n') lines_[used++] = '\r';
      lines_[used++] = data[i];
    }
    return put(used);
  }

 private:
  bool put(std::size_t& used) {
    const char* at = lines_;
    while (used > 0) {
      DWORD written = 0;
      if (!WriteFile(handle_, at, static_cast<DWORD>(used), &written, nullptr) || written == 0) {
        return false;
      }
      at += written;
      used -= written;
    }
    return true;
  }

  HANDLE handle_;
  // Holds a whole flush of the output with each LF grown to CR LF, so each
  // write that comes in makes one write out.
  char lines_[2 * 1024 * 1024];
};

}  // namespace

byte_source& standard_input() {
  static byte_source& source = []() -> byte_source& {
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (is_console(handle)) {
      static console_source console(handle);
      return console;
    }
    static handle_source redirected(handle);
    return redirected;
  }();
  return source;
}

namespace {

// Standard output or standard error: a console sink for a console, or the
// bytes as they are for a redirected stream.
template <DWORD which>
byte_sink& standard_sink() {
  static byte_sink& sink = []() -> byte_sink& {
    HANDLE handle = GetStdHandle(which);
    if (is_console(handle)) {
      static console_sink console(handle);
      return console;
    }
    static handle_sink redirected(handle);
    return redirected;
  }();
  return sink;
}

}  // namespace

byte_sink& standard_output() { return standard_sink<STD_OUTPUT_HANDLE>(); }

byte_sink& standard_error() { return standard_sink<STD_ERROR_HANDLE>(); }

// The console takes UTF-16, converted from the GBK texts and the
// operator's GB18030 bytes alike.
dialogue_console dialogue_output() { return {standard_output(), gbk_terminal}; }

const char* standard_output_codeset() { return nullptr; }

std::string gbk_from_command_line(std::string_view text) {
  // The C runtime gives the command line in the ANSI code page.
  UINT page = GetACP();
  UINT roster = roster_code_page();
  if (page == gbk_code_page || page == roster || text.empty() || text.size() > 0x100000) {
    return std::string(text);
  }
  int size = static_cast<int>(text.size());
  int wide_size = MultiByteToWideChar(page, 0, text.data(), size, nullptr, 0);
  if (wide_size <= 0) return std::string(text);
  auto wide = std::make_unique<wchar_t[]>(static_cast<std::size_t>(wide_size));
  MultiByteToWideChar(page, 0, text.data(), size, wide.get(), wide_size);
  int gbk_size =
      WideCharToMultiByte(roster, 0, wide.get(), wide_size, nullptr, 0, nullptr, nullptr);
  if (gbk_size <= 0) return std::string(text);
  std::string gbk(static_cast<std::size_t>(gbk_size), '\0');
  WideCharToMultiByte(roster, 0, wide.get(), wide_size, gbk.data(), gbk_size, nullptr, nullptr);
  return gbk;
}
