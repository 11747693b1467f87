#include "terminal/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "characters/gb18030.h"
#include "numbers/number_text.h"

output::output(byte_sink& sink, const terminal_encoding& encoding)
    : sink_(sink), texts_(*encoding.texts), names_(encoding.names), buffer_(new char[capacity]) {}

namespace {

// How many of `bytes` to convert at once into `room` bytes: all of them, or
// the whole characters that are sure to fit. That is at least one
// character, as the room takes any one character.
std::size_t fitting_characters(std::string_view bytes, std::size_t room) {
  if (utf8_capacity(bytes.size()) <= room) return bytes.size();
  std::size_t at = 0;
  for (;;) {
    std::size_t length = gb18030_length(bytes.data() + at, bytes.size() - at);
    if (length == 0) length = 1;  // a stray byte, shown as one '?'
    if (utf8_capacity(at + length) > room) return at;
    at += length;
  }
}

}  // namespace

void output::put_converted(std::string_view bytes) {
  while (!bytes.empty()) {
    if (capacity - used_ < utf8_capacity(gb18030_max_character) && !flush()) return;
    std::size_t take = fitting_characters(bytes, capacity - used_);
    used_ += names_->to_utf8(bytes.substr(0, take), buffer_.get() + used_);
    bytes.remove_prefix(take);
  }
}

void output::put_in_pieces(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == capacity && !flush()) return;
    std::size_t room = capacity - used_;
    std::size_t take = bytes.size() < room ? bytes.size() : room;
    std::memcpy(buffer_.get() + used_, bytes.data(), take);
    used_ += take;
    bytes.remove_prefix(take);
  }
}

void output::print(const char* format, ...) {
  // Every text printed this way is a line or less. Format it in place when
  // it fits; otherwise make room first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::va_list args;
    va_start(args, format);
    std::size_t room = capacity - used_;
    int size = std::vsnprintf(buffer_.get() + used_, room, format, args);
    va_end(args);
    if (size < 0) return;
    if (static_cast<std::size_t>(size) < room) {
      used_ += static_cast<std::size_t>(size);
      return;
    }
    if (!flush()) return;
  }
  used_ = capacity - 1;  // cut to what fits in an empty buffer
}

void output::put_int_in_pieces(long long value) {
  char text[number_text_capacity];
  put({text, static_cast<std::size_t>(write_decimal(text, value) - text)});
}

void output::put_fixed_in_pieces(float value, int width, int decimals) {
  char text[number_text_capacity];
  put({text, static_cast<std::size_t>(write_fixed(text, value, width, decimals) - text)});
}

bool output::flush() {
  if (used_ > 0 && !failed_) failed_ = !sink_.write(buffer_.get(), used_);
  used_ = 0;
  return !failed_;
}
