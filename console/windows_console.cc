// Standard input, output and error on Windows. Bytes are read and written with
// ReadFile and WriteFile, one call per block; every line feed printed goes
// out as CR LF, as a text-mode stream writes it. When a stream is a real
// console, its code page is set to 936 (GBK) for the run and restored when
// the program ends, so the dialogue shows right and what is typed arrives
// as GBK whatever code page the console had; redirected streams carry the
// GBK bytes as they are.
#include <windows.h>

#include <cstdlib>
#include <memory>

#include "console/standard_console.h"

namespace {

constexpr UINT gbk_code_page = 936;

UINT saved_input_page = 0;
UINT saved_output_page = 0;

void restore_code_pages() {
  if (saved_input_page != 0) SetConsoleCP(saved_input_page);
  if (saved_output_page != 0) SetConsoleOutputCP(saved_output_page);
}

BOOL WINAPI restore_on_break(DWORD) {
  restore_code_pages();
  return FALSE;  // and end the program as usual
}

bool is_console(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void use_gbk_on_consoles() {
  static bool done = false;
  if (done) return;
  done = true;
  bool changed = false;
  if (is_console(GetStdHandle(STD_INPUT_HANDLE)) && GetConsoleCP() != gbk_code_page) {
    saved_input_page = GetConsoleCP();
    changed = SetConsoleCP(gbk_code_page) != 0 || changed;
  }
  if (is_console(GetStdHandle(STD_OUTPUT_HANDLE)) &&
      GetConsoleOutputCP() != gbk_code_page) {
    saved_output_page = GetConsoleOutputCP();
    changed = SetConsoleOutputCP(gbk_code_page) != 0 || changed;
  }
  if (changed) {
    std::atexit(restore_code_pages);
    SetConsoleCtrlHandler(restore_on_break, TRUE);
  }
}

class handle_source final : public byte_source {
 public:
  std::size_t read(char* buffer, std::size_t capacity) override {
    DWORD chunk = capacity > 0x10000 ? 0x10000 : static_cast<DWORD>(capacity);
    DWORD got = 0;
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, chunk, &got, nullptr)) {
      return 0;  // a broken pipe or a closed console: the end of input
    }
    return got;
  }
};

class handle_sink final : public byte_sink {
 public:
  explicit handle_sink(DWORD which = STD_OUTPUT_HANDLE) : which_(which) {}

  bool write(const char* data, std::size_t size) override {
    // LF becomes CR LF; the rest goes as it is.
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
      if (!WriteFile(GetStdHandle(which_), at, static_cast<DWORD>(used),
                     &written, nullptr) ||
          written == 0) {
        return false;
      }
      at += written;
      used -= written;
    }
    return true;
  }

  // A whole flush of the output, each LF grown to CR LF: one write in is
  // one write out.
  char lines_[2 * 1024 * 1024];
  DWORD which_;
};

}  // namespace

byte_source& standard_input() {
  use_gbk_on_consoles();
  static handle_source source;
  return source;
}

byte_sink& standard_output() {
  use_gbk_on_consoles();
  static handle_sink sink;
  return sink;
}

byte_sink& standard_error() {
  use_gbk_on_consoles();
  static handle_sink sink(STD_ERROR_HANDLE);
  return sink;
}

std::string gbk_from_command_line(std::string_view text) {
  // The C runtime gives the command line in the ANSI code page.
  constexpr UINT gb18030_code_page = 54936;
  UINT page = GetACP();
  if (page == gbk_code_page || page == gb18030_code_page || text.empty() ||
      text.size() > 0x100000) {
    return std::string(text);
  }
  int size = static_cast<int>(text.size());
  int wide_size = MultiByteToWideChar(page, 0, text.data(), size, nullptr, 0);
  if (wide_size <= 0) return std::string(text);
  auto wide = std::make_unique<wchar_t[]>(static_cast<std::size_t>(wide_size));
  MultiByteToWideChar(page, 0, text.data(), size, wide.get(), wide_size);
  int gbk_size = WideCharToMultiByte(gb18030_code_page, 0, wide.get(), wide_size, nullptr, 0,
                                     nullptr, nullptr);
  if (gbk_size <= 0) return std::string(text);
  std::string gbk(static_cast<std::size_t>(gbk_size), '\0');
  WideCharToMultiByte(gb18030_code_page, 0, wide.get(), wide_size, gbk.data(), gbk_size,
                      nullptr, nullptr);
  return gbk;
}
