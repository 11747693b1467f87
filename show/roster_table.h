// A saved roster as a table for the console. It has a header row 名次 / 姓名
// / 编号, one row per singer in place order (未排名 for a singer saved before
// any ranking), with the columns lined up, and a last line 共 N 位选手. It is
// in GBK bytes, and each line ends with a line feed. Names and ids appear
// as shown_text shows them. The columns are lined up using the width that
// `measure` gives for each cell; by default that is the GBK rule
// (display_width).
#ifndef SHOW_ROSTER_TABLE_H
#define SHOW_ROSTER_TABLE_H

#include <string>
#include <vector>

#include "contest/roster.h"

class text_width;

std::string roster_table(const std::vector<singer>& singers);
std::string roster_table(const std::vector<singer>& singers, const text_width& measure);

#endif  // SHOW_ROSTER_TABLE_H
