// Converts text between the GB18030 bytes that the programs hold and UTF-8,
// with the platform's own converter: iconv on POSIX, and the code pages on
// Windows (54936, or 936 (GBK) where the system lacks 54936, as the console
// also does). A text report in UTF-8 (singer.txt converted with iconv, or
// saved in UTF-8 by an editor) is read through it, and the cells of a
// spreadsheet file are written through it.
#ifndef CHARACTERS_UTF8_TEXT_H
#define CHARACTERS_UTF8_TEXT_H

#include <string>
#include <string_view>

enum class utf8_conversion {
  converted,
  not_utf8,    // bytes that are not a UTF-8 character
  no_gb18030,  // a character this system cannot write in GB18030 (on a
               // Windows without code page 54936, which has only GBK)
};

class utf8_converter {
 public:
  // Appends `utf8` to `gb18030` as GB18030 bytes, each character converted
  // exactly, with nothing guessed. On any result but `converted`, `gb18030`
  // is left unspecified.
  virtual utf8_conversion to_gb18030(std::string_view utf8, std::string& gb18030) const = 0;

 protected:
  ~utf8_converter() = default;
};

// The platform's converter (in posix_utf8_text.cc or windows_utf8_text.cc).
const utf8_converter& native_utf8_converter();

// Sets `utf8` to `bytes` converted to UTF-8. Returns false, and leaves
// `utf8` unspecified, when some of the bytes are not a whole character that
// the converter knows.
bool utf8_from_gb18030(std::string_view bytes, std::string& utf8);

#endif  // CHARACTERS_UTF8_TEXT_H
