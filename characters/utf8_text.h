// Text converted between the GB18030 bytes the programs hold and UTF-8, by
// the platform's own converter: iconv on POSIX, the code pages on Windows
// (54936, or 936, GBK, where the system lacks it, as the console does).
// A text report in UTF-8 (singer.txt converted with iconv, or saved so by
// an editor) is read through it; a spreadsheet file's cells are written
// through it.
#ifndef CHARACTERS_UTF8_TEXT_H
#define CHARACTERS_UTF8_TEXT_H

#include <string>
#include <string_view>

enum class utf8_conversion {
  converted,
  not_utf8,    // bytes that are no UTF-8 character
  no_gb18030,  // a character this system cannot give in GB18030 (a
               // Windows without code page 54936, which has GBK alone)
};

class utf8_converter {
 public:
  // Appends `utf8` as GB18030 bytes to `gb18030`, character for character;
  // nothing is guessed: on anything else `gb18030` is left unspecified.
  virtual utf8_conversion to_gb18030(std::string_view utf8, std::string& gb18030) const = 0;

 protected:
  ~utf8_converter() = default;
};

// The platform's converter (posix_utf8_text.cc, windows_utf8_text.cc).
const utf8_converter& native_utf8_converter();

// Sets `utf8` to `bytes` in UTF-8. False, `utf8` then unspecified, where
// some bytes are no whole character the converter knows.
bool utf8_from_gb18030(std::string_view bytes, std::string& utf8);

#endif  // CHARACTERS_UTF8_TEXT_H
