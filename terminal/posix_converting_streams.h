// Console streams for a terminal whose encoding is neither GB18030 nor GBK.
// What is printed is converted from GB18030 to the terminal's encoding, and
// what is typed is converted to GB18030. GB18030 keeps GBK's own bytes for
// every GBK character and can also hold any other character typed, so
// nothing typed is lost. The roster and the files only ever see GB18030
// bytes.
//
// Each typed byte that cannot be converted becomes a gb18030_unconvertible
// byte. No GB18030 text holds that byte, so the answer that holds it is
// refused and never stored in a changed form. Printed bytes that cannot be
// shown become one '?' for each character. Conversion goes on with the next
// byte (for input) or the next character (for output), so a stray byte
// never stops the program or swallows what follows it. A character split
// across two reads or two writes is held back until the rest of it arrives.
//
// On a UTF-8 terminal, long runs of ASCII, which is the same in both
// encodings, pass as they are, and only the text around them goes through
// iconv. The bytes that result are the same as if all of the text had gone
// through iconv.
#ifndef TERMINAL_POSIX_CONVERTING_STREAMS_H
#define TERMINAL_POSIX_CONVERTING_STREAMS_H

#include <iconv.h>

#include <cstddef>
#include <string_view>

#include "characters/gb18030.h"
#include "terminal/byte_streams.h"
#include "terminal/guarded_bytes.h"
#include "terminal/terminal_encoding.h"

class converting_source final : public byte_source {
 public:
  // Reads `from`, whose bytes are in `codeset`. Check ready() before use.
  // When `pass_ascii` is false, every byte goes through iconv.
  converting_source(byte_source& from, const char* codeset, bool pass_ascii = true);
  ~converting_source();
  converting_source(const converting_source&) = delete;
  converting_source& operator=(const converting_source&) = delete;

  bool ready() const { return cd_ != invalid(); }
  std::size_t read(char* buffer, std::size_t capacity) override;
  // Also throws away what this source holds, converted or not.
  bool drop_typed_ahead() override;
  bool is_terminal() const override { return from_.is_terminal(); }
  bool take_interrupt() override { return from_.take_interrupt(); }
  void end_interrupted() override { from_.end_interrupted(); }

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

  // Converts as much of what is held as fits into `buffer`, and returns the
  // number of bytes produced.
  std::size_t convert(char* buffer, std::size_t capacity);
  // Converts the next character into aside_, for a caller whose buffer
  // cannot take the whole character.
  void convert_aside();

  byte_source& from_;
  iconv_t cd_;
  bool pass_ascii_;
  bool ended_ = false;
  // Typed bytes not yet converted: what did not fit into the last caller's
  // buffer, or the start of a character split across reads.
  // Each buffer is guarded, so that a sanitized build catches a copy one
  // byte past it.
  std::size_t held_ = 0;
  static constexpr std::size_t raw_size = 64 * 1024;
  guarded_bytes<raw_size> raw_storage_;
  char* const raw_ = raw_storage_.data();
  // A character converted aside, which the next reads hand out.
  static constexpr std::size_t aside_size = 4 * gb18030_max_character;
  guarded_bytes<aside_size> aside_storage_;
  char* const aside_ = aside_storage_.data();
  std::size_t aside_at_ = 0;
  std::size_t aside_end_ = 0;
};

class converting_sink final : public byte_sink {
 public:
  // Writes to `to` in `codeset`. Check ready() before use. When
  // `pass_ascii` is false, every byte goes through iconv.
  converting_sink(byte_sink& to, const char* codeset, bool pass_ascii = true);
  ~converting_sink();
  converting_sink(const converting_sink&) = delete;
  converting_sink& operator=(const converting_sink&) = delete;

  bool ready() const { return cd_ != invalid(); }
  bool write(const char* data, std::size_t size) override;

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

  // Converts the `size` bytes at `in` into converted_, and writes
  // converted_ out whenever it fills. When `last` is set, a character cut
  // off at the end is held back. Returns false once a write has failed.
  bool convert(char* in, std::size_t size, bool last);
  // Copies bytes as they are into converted_, writing it out in the same
  // way.
  bool copy(const char* in, std::size_t size);
  bool drain();

  byte_sink& to_;
  iconv_t cd_;
  bool pass_ascii_;
  // Each buffer is guarded, so that a sanitized build catches a copy one
  // byte past it.
  static constexpr std::size_t staged_size = 64 * 1024;
  guarded_bytes<staged_size> staged_storage_;
  char* const staged_ = staged_storage_.data();
  // Holds a whole flush of the output, converted. GBK grows by at most half
  // in UTF-8, so each write that comes in makes one write out.
  static constexpr std::size_t converted_size = 2 * 1024 * 1024;
  guarded_bytes<converted_size> converted_storage_;
  char* const converted_ = converted_storage_.data();
  char* out_ = converted_;
  std::size_t out_left_ = converted_size;
  std::size_t held_ = 0;  // the start of a character split across writes
};

// Converts the operator's bytes for a terminal that shows the program's
// texts in UTF-8 (see terminal_encoding.h). Check ready() before use. It
// uses iconv as a converting sink does, with each piece converted on its
// own.
class iconv_utf8_printer final : public utf8_printer {
 public:
  iconv_utf8_printer();
  ~iconv_utf8_printer();
  iconv_utf8_printer(const iconv_utf8_printer&) = delete;
  iconv_utf8_printer& operator=(const iconv_utf8_printer&) = delete;

  bool ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  std::size_t to_utf8(std::string_view gb18030, char* out) override;

 private:
  iconv_t cd_;
};

// One step of showing GB18030 bytes through `cd`. Converts from `in` to
// `out` until everything is done, the output is full, or (with
// `hold_cut_off`) a character is cut off by the end and is to be kept for
// what comes next. A byte that does not start a character, or a character
// that `cd` cannot convert, becomes one '?'.
enum class shown_stop { done, full, cut_off };
shown_stop convert_shown(iconv_t cd, char*& in, std::size_t& in_left, char*& out,
                         std::size_t& out_left, bool hold_cut_off);

// Whether `codeset` is UTF-8, in which ASCII is the same as in GB18030.
bool codeset_is_utf8(const char* codeset);

// Whether a terminal in `codeset` takes GBK bytes as they are. That is so
// for the GBK family and for plain ASCII (the C and POSIX locales).
bool codeset_is_gbk_or_ascii(const char* codeset);

#endif  // TERMINAL_POSIX_CONVERTING_STREAMS_H
