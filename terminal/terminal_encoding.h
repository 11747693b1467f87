// The encoding the dialogue prints in. It is made up of the dialogue's own
// texts, chosen once at start-up in the terminal's encoding, and, where
// that encoding is UTF-8, a converter for the operator's GB18030 bytes
// (names and ids, in the dialogue and in the lines of a saved report).
// Everything else the dialogue prints is digits and ASCII, which are the
// same in both encodings. Any other terminal gets the GBK texts and the
// operator's bytes as they are, and a converting sink turns all of it into
// the terminal's encoding.
#ifndef TERMINAL_TERMINAL_ENCODING_H
#define TERMINAL_TERMINAL_ENCODING_H

#include <cstddef>
#include <string_view>

struct text_table;  // texts/texts.h, which only the files that print texts need

class utf8_printer {
 public:
  // Writes `gb18030` into `out` in UTF-8 and returns how many bytes that
  // took, which is at most utf8_capacity(gb18030.size()). As in a
  // converting sink, a byte that starts no character becomes one '?'.
  virtual std::size_t to_utf8(std::string_view gb18030, char* out) = 0;

 protected:
  ~utf8_printer() = default;
};

// Enough room for `size` GB18030 bytes in UTF-8: a two-byte character takes
// at most three bytes, a four-byte character takes four, and a stray byte
// takes one.
constexpr std::size_t utf8_capacity(std::size_t size) { return 2 * size; }

struct terminal_encoding {
  const text_table* texts;
  utf8_printer* names;  // nullptr: the operator's bytes go out as they are
};

// GBK texts, and the operator's bytes as they are. This is what a GBK or
// GB18030 terminal, the C locale and the Windows console take, and what the
// converting sink of any other terminal converts.
extern const terminal_encoding gbk_terminal;

#endif  // TERMINAL_TERMINAL_ENCODING_H
