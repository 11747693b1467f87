// The header printed at the top of each page of a roster's spreadsheet
// file. It holds the roster's file name, centred, written in the codes of
// a spreadsheet page header (&C centres what follows, &P is the page
// number, and a plain & is written &&). Spreadsheets hold at most 255
// characters there, codes included. For a longer name, only its end (the
// file's own name) is kept, after "…".
#ifndef SHOW_PAGE_HEADER_H
#define SHOW_PAGE_HEADER_H

#include <cstddef>
#include <string>
#include <string_view>

// The most a page header or footer may hold, in UTF-16 code units, which is
// how spreadsheets count its characters (a character beyond the BMP counts
// as two).
constexpr std::size_t page_header_limit = 255;

// Returns the header that shows `name` (UTF-8, whole characters) as it is.
std::string page_header(std::string_view name);

#endif  // SHOW_PAGE_HEADER_H
