// A roster sheet written as a spreadsheet file (.xlsx) by libxlsxwriter:
// one worksheet, the header row frozen, each column as wide as its cells,
// ready to print: the header row bold and on every page, every cell in a
// thin border, the places centred (numbers and 未排名 alike), A4 portrait,
// one page wide, the printed area the table's; the roster's file name
// atop each page and "第 1 页，共 3 页" at its foot, in the page's header
// and footer, so that no row above the table keeps it from reading as one.
// The library writes the file by name, so it is given a path in a folder
// of the program's own (see xlsx_save.h), never the path the user named.
#ifndef SHOW_ROSTER_XLSX_H
#define SHOW_ROSTER_XLSX_H

#include <string>
#include <string_view>

#include "show/roster_sheet.h"

enum class workbook_result {
  written,
  not_converted,  // a text holds a character the system cannot give in Unicode
  failed,         // the library could not write the file
};

// Writes `sheet`, of the roster saved as `roster_name` (GB18030, as
// printed), to a new file at `path`; the library's own temporary files go
// in `temporary_folder`. Paths as private_folder gives them. A roster
// name the system cannot give in Unicode is left out of the pages'
// header: it is only their title.
workbook_result write_workbook(const roster_sheet& sheet, std::string_view roster_name,
                               const std::string& path, const std::string& temporary_folder);

#endif  // SHOW_ROSTER_XLSX_H
