// A saved roster as a spreadsheet's cells. It has the header row 名次 姓名
// 编号, as the table and the CSV have it, then one row per singer in place
// order. A place is a number, but 未排名 (not placed) is text. Names and ids
// are always text, as shown_text shows them, and are never taken for
// numbers or formulas. Texts are GB18030 (GBK) bytes, like the table's.
#ifndef SHOW_ROSTER_SHEET_H
#define SHOW_ROSTER_SHEET_H

#include <cstddef>
#include <string>
#include <vector>

#include "contest/roster.h"

struct sheet_cell {
  bool is_number = false;
  int number = 0;    // used where is_number is set
  std::string text;  // the cell as shown, whether number or text
};

struct roster_sheet {
  std::vector<std::vector<sheet_cell>> rows;  // the header row first
  // Each column's width, in characters of the spreadsheet's default font.
  // It is the width of its widest cell as a terminal shows it (a Chinese
  // character counts as two), plus a little room.
  std::vector<std::size_t> widths;
};

roster_sheet sheet_of(const std::vector<singer>& singers);

#endif  // SHOW_ROSTER_SHEET_H
