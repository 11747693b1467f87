// How wide a text appears on a terminal, used to line up columns.
#ifndef SHOW_DISPLAY_WIDTH_H
#define SHOW_DISPLAY_WIDTH_H

#include <cstddef>
#include <string_view>

// The number of columns that GB18030 (GBK) bytes take: two for each
// character of two or four bytes (mostly Chinese characters), one for an
// ASCII character, and one for each byte that starts no character (a
// terminal shows it as '?').
std::size_t display_width(std::string_view text);

#endif  // SHOW_DISPLAY_WIDTH_H
