// Text from a saved roster or the command line as it may safely reach a
// terminal or a spreadsheet: nothing in it can move the cursor, clear the
// screen or end a line.
#ifndef CHARACTERS_SHOWN_TEXT_H
#define CHARACTERS_SHOWN_TEXT_H

#include <string>
#include <string_view>

// GB18030 (GBK) bytes with every whole character, ASCII or Chinese, as it
// is, and every other byte written as \xNN (two lowercase hex digits): the
// control bytes 0x00-0x1F and 0x7F (ESC shows as \x1b), each byte of a C1
// control character (U+0080-U+009F, which a UTF-8 terminal may act on
// too: U+009B is CSI, "\x81\x30\x83\x37"), and any byte that
// starts no whole character, so that no escape can be taken for the end of
// a character cut short before it.
std::string shown_text(std::string_view bytes);

#endif  // CHARACTERS_SHOWN_TEXT_H
