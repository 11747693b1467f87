#include "show/roster_table.h"

#include <array>

#include "characters/shown_text.h"
#include "show/place_order.h"
#include "show/place_text.h"
#include "show/text_width.h"
#include "texts/texts.h"

namespace {

using row = std::array<std::string, 3>;

// Two blanks between columns; the last column is not padded.
void put_row(std::string& out, const row& cells, const std::array<std::size_t, 3>& cell_widths,
             const std::array<std::size_t, 3>& widths) {
  for (std::size_t column = 0; column < cells.size(); ++column) {
    out += cells[column];
    if (column + 1 == cells.size()) break;
    // The column's width is the maximum over its cells, so the unsigned difference cannot go below
    // 0. 名次 (4) over 未排名 (6) gets 6 - 4 + 2 = 4 blanks.
    out.append(widths[column] - cell_widths[column] + 2, ' ');
  }
  out += '\n';
}

}  // namespace

std::string roster_table(const std::vector<singer>& singers) {
  return roster_table(singers, gbk_text_width());
}

std::string roster_table(const std::vector<singer>& singers, const text_width& measure) {
  std::vector<row> rows;
  rows.push_back({text::show_place, text::show_name, text::show_id});
  for (const singer* one : in_place_order(singers)) {
    rows.push_back({place_text(*one), shown_text(field_text(one->name, name_width)),
                    shown_text(field_text(one->id, id_width))});
  }
  // Each cell is measured only once.
  std::vector<std::array<std::size_t, 3>> cell_widths(rows.size());
  std::array<std::size_t, 3> widths{};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t column = 0; column < rows[r].size(); ++column) {
      std::size_t width = measure.columns(rows[r][column]);
      cell_widths[r][column] = width;
      if (width > widths[column]) widths[column] = width;
    }
  }
  std::string out;
  for (std::size_t r = 0; r < rows.size(); ++r) put_row(out, rows[r], cell_widths[r], widths);
  out += text::show_count_before;
  out += std::to_string(singers.size());
  out += text::show_count_after;
  return out;
}
