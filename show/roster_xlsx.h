// A roster sheet written as a spreadsheet file (.xlsx) by libxlsxwriter.
// It has one worksheet with the header row frozen and each column as wide
// as its cells. It is ready to print: the header row is bold and repeated
// on every page, every cell has a thin border, and the places are centred
// (numbers and 未排名 alike). The pages are A4 portrait and one page wide,
// and the printed area is the table. The roster's file name is at the top
// of each page and "第 1 页，共 3 页" at the bottom, in the page header and
// footer, so that no row above the table keeps it from reading as one
// table. The library writes the file by name, so it is given a path in a
// folder of the program's own (see xlsx_save.h), never the path the user
// named.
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

// Writes `sheet`, made from the roster saved as `roster_name` (GB18030, as
// printed), to a new file at `path`. The library's own temporary files go
// in `temporary_folder`. Both paths are as private_folder gives them. A
// roster name that the system cannot give in Unicode is left out of the
// page header, since it serves only as the pages' title.
workbook_result write_workbook(const roster_sheet& sheet, std::string_view roster_name,
                               const std::string& path, const std::string& temporary_folder);

#endif  // SHOW_ROSTER_XLSX_H
