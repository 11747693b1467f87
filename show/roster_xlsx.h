// A roster sheet written as a spreadsheet file (.xlsx) by libxlsxwriter:
// one worksheet, the header row frozen, each column as wide as its cells.
// The library writes the file by name, so it is given a path in a folder
// of the program's own (see xlsx_save.h), never the path the user named.
#ifndef SHOW_ROSTER_XLSX_H
#define SHOW_ROSTER_XLSX_H

#include <string>

#include "show/roster_sheet.h"

enum class workbook_result {
  written,
  not_converted,  // a text holds a character the system cannot give in Unicode
  failed,         // the library could not write the file
};

// Writes `sheet` to a new file at `path`; the library's own temporary
// files go in `temporary_folder`. Paths as private_folder gives them.
workbook_result write_workbook(const roster_sheet& sheet, const std::string& path,
                               const std::string& temporary_folder);

#endif  // SHOW_ROSTER_XLSX_H
