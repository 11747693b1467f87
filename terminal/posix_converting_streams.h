// Console streams for a terminal whose encoding is not GB18030 or GBK:
// what is printed is converted from GB18030 to the terminal's encoding,
// and what is typed is converted to GB18030, which is GBK's own bytes for
// every GBK character and holds any other character typed, so nothing
// typed is lost. The roster and the files only ever see GB18030 bytes.
//
// Typed bytes that cannot be converted become one gb18030_unconvertible
// each, which no GB18030 text holds, so that the answer holding them is
// refused, never stored changed; printed bytes that cannot be shown
// become one '?' for each character. Conversion goes on with the next
// byte (input) or the next character (output), so a stray byte never
// stops the program or swallows what follows. A character split
// across two reads or two writes is held back until the rest of it comes.
//
// On a UTF-8 terminal, long runs of ASCII, which is the same in both
// encodings, pass as they are; only the text around them goes through
// iconv. The bytes are the same as if all of it had.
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
  // Reads `from` in `codeset`. Check ready() before use. With
  // `pass_ascii` false, every byte goes through iconv.
  converting_source(byte_source& from, const char* codeset, bool pass_ascii = true);
  ~converting_source();
  converting_source(const converting_source&) = delete;
  converting_source& operator=(const converting_source&) = delete;

  bool ready() const { return cd_ != invalid(); }
  std::size_t read(char* buffer, std::size_t capacity) override;
  // Throws away what is held too, converted or not.
  bool drop_typed_ahead() override;
  bool is_terminal() const override { return from_.is_terminal(); }
  bool take_interrupt() override { return from_.take_interrupt(); }
  void end_interrupted() override { from_.end_interrupted(); }

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

  // Converts what is held into `buffer`, as much as fits; returns the
  // count of bytes produced.
  std::size_t convert(char* buffer, std::size_t capacity);
  // Converts the next character aside, for a caller whose buffer cannot
  // take it whole.
  void convert_aside();

  byte_source& from_;
  iconv_t cd_;
  bool pass_ascii_;
  bool ended_ = false;
  // Typed bytes not yet converted: what did not fit the last caller's
  // buffer, or the start of a character split across reads.
  // Each buffer is guarded, so that a sanitized build catches a copy one
  // byte past it.
  std::size_t held_ = 0;
  static constexpr std::size_t raw_size = 64 * 1024;
  guarded_bytes<raw_size> raw_storage_;
  char* const raw_ = raw_storage_.data();
  // A character converted aside, handed out over the next reads.
  static constexpr std::size_t aside_size = 4 * gb18030_max_character;
  guarded_bytes<aside_size> aside_storage_;
  char* const aside_ = aside_storage_.data();
  std::size_t aside_at_ = 0;
  std::size_t aside_end_ = 0;
};

class converting_sink final : public byte_sink {
 public:
  // Writes to `to` in `codeset`. Check ready() before use. With
  // `pass_ascii` false, every byte goes through iconv.
  converting_sink(byte_sink& to, const char* codeset, bool pass_ascii = true);
  ~converting_sink();
  converting_sink(const converting_sink&) = delete;
  converting_sink& operator=(const converting_sink&) = delete;

  bool ready() const { return cd_ != invalid(); }
  bool write(const char* data, std::size_t size) override;

 private:
  static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

  // Converts the `size` bytes at `in` into converted_, writing it out
  // whenever it fills. A character cut off at the end is held when
  // `last`. Returns false once a write has failed.
  bool convert(char* in, std::size_t size, bool last);
  // Copies bytes as they are into converted_, the same way.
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
  // A whole flush of the output, converted: GBK grows by half in UTF-8 at
  // most, so one write in is one write out.
  static constexpr std::size_t converted_size = 2 * 1024 * 1024;
  guarded_bytes<converted_size> converted_storage_;
  char* const converted_ = converted_storage_.data();
  char* out_ = converted_;
  std::size_t out_left_ = converted_size;
  std::size_t held_ = 0;  // the start of a character split across writes
};

// The operator's bytes for a terminal that shows the program's texts in
// UTF-8 (terminal_encoding.h): converted by iconv as a converting sink
// converts them, each piece on its own. Check ready() before use.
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

// One step of showing GB18030 bytes through `cd`: converts from `in` to
// `out` until all is done, the output is full, or (with `hold_cut_off`) a
// character is cut off by the end, to be kept for what comes next. A byte
// that starts no character, or a character `cd` cannot convert, becomes
// one '?'.
enum class shown_stop { done, full, cut_off };
shown_stop convert_shown(iconv_t cd, char*& in, std::size_t& in_left, char*& out,
                         std::size_t& out_left, bool hold_cut_off);

// Whether `codeset` is UTF-8, whose ASCII characters are GB18030's.
bool codeset_is_utf8(const char* codeset);

// Whether a terminal in `codeset` takes GBK bytes as they are: the GBK
// family, and plain ASCII (the C and POSIX locales).
bool codeset_is_gbk_or_ascii(const char* codeset);

#endif  // TERMINAL_POSIX_CONVERTING_STREAMS_H
