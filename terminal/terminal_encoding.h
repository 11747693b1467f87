// What the dialogue prints in: its own texts, chosen once at start-up in
// the terminal's encoding, and, where that encoding is UTF-8, a converter
// for the operator's GB18030 bytes (names and ids, in the dialogue and in
// a saved report's lines).
// Everything else it prints is digits and ASCII, the same in both. Any
// other terminal gets the GBK texts and the operator's bytes as they are,
// and a converting sink turns all of it into the terminal's encoding.
#ifndef TERMINAL_TERMINAL_ENCODING_H
#define TERMINAL_TERMINAL_ENCODING_H

#include <cstddef>
#include <string_view>

struct text_table;  // texts/texts.h, which only the files that print texts need

class utf8_printer {
 public:
  // Writes `gb18030` into `out` in UTF-8 and returns how many bytes that
  // took, at most utf8_capacity(gb18030.size()). As a converting sink
  // shows them, a byte that starts no character becomes one '?'.
  virtual std::size_t to_utf8(std::string_view gb18030, char* out) = 0;

 protected:
  ~utf8_printer() = default;
};

// Room enough for `size` GB18030 bytes in UTF-8: a character of two bytes
// takes three at most, one of four bytes four, and a stray byte one.
constexpr std::size_t utf8_capacity(std::size_t size) { return 2 * size; }

struct terminal_encoding {
  const text_table* texts;
  utf8_printer* names;  // nullptr: the operator's bytes go out as they are
};

// GBK texts and the operator's bytes as they are: what a GBK or GB18030
// terminal, the C locale and the Windows console take, and what any other
// terminal's converting sink converts.
extern const terminal_encoding gbk_terminal;

#endif  // TERMINAL_TERMINAL_ENCODING_H
