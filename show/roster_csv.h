// A saved roster as CSV (RFC 4180) for a spreadsheet. It has the header row
// 名次,姓名,编号, then one row per singer in place order, as in the table.
// It is in GBK bytes, like the table. No cell is one that a spreadsheet
// would run as a formula (see csv_cell).
#ifndef SHOW_ROSTER_CSV_H
#define SHOW_ROSTER_CSV_H

#include <string>
#include <string_view>
#include <vector>

#include "contest/roster.h"

// Each row ends in `line_end`: CR LF, or a line feed where the console
// itself writes each line feed as CR LF.
// The text of the cell that shows a name or id. It is the field as
// shown_text shows it. Where it begins with = + - @ (or a tab or CR), it
// is put after an apostrophe, the usual guard against a spreadsheet running
// it as a formula ('=1+1 stays text). This is the text before any quoting
// for CSV.
std::string csv_cell(std::string_view field);

std::string roster_csv(const std::vector<singer>& singers, std::string_view line_end = "\r\n");

#endif  // SHOW_ROSTER_CSV_H
