// Test texts are written in UTF-8, while the programs speak GBK, or GB18030
// for characters that GBK lacks.
#ifndef TESTS_GBK_H
#define TESTS_GBK_H

#include <string>
#include <string_view>

// Returns the GBK bytes of a UTF-8 text. Fails the test if the text has a
// character that GBK lacks.
std::string gbk(std::string_view utf8);

// Returns the UTF-8 text of GBK bytes, for readable failure messages.
std::string utf8_from_gbk(std::string_view bytes);

// These convert a UTF-8 text to GB18030 bytes, and back. GB18030 uses GBK's own
// bytes for every GBK character, and four bytes for any other.
std::string gb18030(std::string_view utf8);
std::string utf8_from_gb18030(std::string_view bytes);

// Sets `result` to `text` converted by iconv from `from` to `to`. Returns
// false if some of the text does not convert; `result` then holds what came
// before that point.
bool converted_exactly(std::string_view text, const char* to, const char* from,
                       std::string& result);

#endif  // TESTS_GBK_H
