// The header printed atop each page of a roster's spreadsheet file: the
// roster's file name, centred, in the codes a spreadsheet's page header is
// written in (&C centres what follows, &P is the page number, and a plain
// & is written &&). Spreadsheets hold at most 255 characters there, codes
// included: a longer name keeps its end, the file's own name, after "…".
#ifndef SHOW_PAGE_HEADER_H
#define SHOW_PAGE_HEADER_H

#include <cstddef>
#include <string>
#include <string_view>

// The most a page header or footer may hold, in UTF-16 code units, as
// spreadsheets count its characters (one beyond the BMP counts two).
constexpr std::size_t page_header_limit = 255;

// The header that shows `name` (UTF-8, whole characters) as it is.
std::string page_header(std::string_view name);

#endif  // SHOW_PAGE_HEADER_H
