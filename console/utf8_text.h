// GB18030 text as UTF-8, for what takes Unicode text (a spreadsheet file's
// cells), converted by the platform's own converter: iconv on POSIX, the
// system's code page 54936 on Windows (936, GBK, where it is missing).
#ifndef CONSOLE_UTF8_TEXT_H
#define CONSOLE_UTF8_TEXT_H

#include <string>
#include <string_view>

// Sets `utf8` to `bytes` in UTF-8. False, `utf8` then unspecified, where
// some bytes are no whole character the converter knows.
bool utf8_from_gb18030(std::string_view bytes, std::string& utf8);

#endif  // CONSOLE_UTF8_TEXT_H
