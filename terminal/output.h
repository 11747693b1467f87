// Buffered console output. Bytes collect in a fixed buffer and reach the
// sink only when the buffer is full, when the program is about to wait for
// input, and when it ends. The program's texts come from texts(), already
// in the terminal's encoding; the operator's bytes go through put_gb18030.
#ifndef TERMINAL_OUTPUT_H
#define TERMINAL_OUTPUT_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "numbers/number_text.h"
#include "terminal/byte_streams.h"
#include "terminal/terminal_encoding.h"

#if defined(__GNUC__)
#define TERMINAL_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define TERMINAL_PRINTF_FORMAT(f, a)
#endif

class output {
 public:
  explicit output(byte_sink& sink, const terminal_encoding& encoding = gbk_terminal);
  output(const output&) = delete;
  output& operator=(const output&) = delete;

  // The program's texts, in the terminal's encoding.
  const text_table& texts() const { return texts_; }
  // Whether GBK bytes are put as they are: the texts are GBK and the
  // operator's bytes go unconverted (a GBK or GB18030 terminal, the C
  // locale, or a sink that converts everything). Bytes saved in GBK then
  // come out as they would printed piece by piece.
  bool takes_gbk_as_is() const { return &texts_ == gbk_terminal.texts && names_ == nullptr; }

  // Puts bytes that are already in the terminal's encoding: texts(),
  // digits, ASCII.
  void put(std::string_view bytes) {
    if (bytes.size() <= capacity - used_) {
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      put_in_pieces(bytes);
    }
  }
  // Puts the operator's GB18030 bytes (a name, an id), in whole characters,
  // converted where the terminal needs it.
  void put_gb18030(std::string_view bytes) {
    if (names_ == nullptr) {
      put(bytes);
    } else {
      put_converted(bytes);
    }
  }
  // Puts an integer as printf's "%d" writes it, or a score as write_fixed
  // writes it (laid out as "%*.*f" does, rounded half away from zero from
  // the float's shortest form). The number is written straight into the
  // buffer when any number would fit in the room that is left.
  void put_int(long long value) {
    if (capacity - used_ >= number_text_capacity) {
      char* at = buffer_.get() + used_;
      used_ += static_cast<std::size_t>(write_decimal(at, value) - at);
    } else {
      put_int_in_pieces(value);
    }
  }
  void put_fixed(float value, int width, int decimals) {
    if (capacity - used_ >= number_text_capacity) {
      char* at = buffer_.get() + used_;
      used_ += static_cast<std::size_t>(write_fixed(at, value, width, decimals) - at);
    } else {
      put_fixed_in_pieces(value, width, decimals);
    }
  }
  // Formats as printf does. A single piece longer than the buffer is cut.
  void print(const char* format, ...) TERMINAL_PRINTF_FORMAT(2, 3);

  // Hands the buffered bytes to the sink. Returns false once any write has
  // failed; from then on output is dropped.
  bool flush();
  bool failed() const { return failed_; }

  // Enough for everything a scripted session prints between two reads of
  // its input, so it costs one write per read.
#ifndef SINGER_OUTPUT_CAPACITY_SETTABLE
  static constexpr std::size_t capacity = 1024 * 1024;
#else
  // In the fuzz build, each output takes the capacity that is set when it
  // is made, so that a session can also run with a buffer small enough to
  // fill.
  static inline std::size_t capacity_of_new = 1024 * 1024;
  const std::size_t capacity = capacity_of_new;
#endif

 private:
  void put_in_pieces(std::string_view bytes);
  void put_converted(std::string_view bytes);
  void put_int_in_pieces(long long value);
  void put_fixed_in_pieces(float value, int width, int decimals);

  byte_sink& sink_;
  const text_table& texts_;
  utf8_printer* names_;
  bool failed_ = false;
  std::size_t used_ = 0;
  std::unique_ptr<char[]> buffer_;  // capacity bytes, for the whole run
};

#endif  // TERMINAL_OUTPUT_H
