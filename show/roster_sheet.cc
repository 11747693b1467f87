#include "show/roster_sheet.h"

#include "characters/shown_text.h"
#include "show/display_width.h"
#include "show/place_order.h"
#include "show/place_text.h"
#include "texts/texts.h"

namespace {

sheet_cell text_cell(std::string text) {
  sheet_cell cell;
  cell.text = std::move(text);
  return cell;
}

// Room added beside the widest cell, so that it is not cut off at the
// edge.
constexpr std::size_t column_room = 2;

}  // namespace

roster_sheet sheet_of(const std::vector<singer>& singers) {
  roster_sheet sheet;
  sheet.rows.push_back(
      {text_cell(text::show_place), text_cell(text::show_name), text_cell(text::show_id)});
  for (const singer* one : in_place_order(singers)) {
    sheet_cell place = text_cell(place_text(*one));
    place.is_number = one->rank != 0;
    place.number = one->rank;
    sheet.rows.push_back({place, text_cell(shown_text(field_text(one->name, name_width))),
                          text_cell(shown_text(field_text(one->id, id_width)))});
  }
  // The header row is there even for no singers, so front() is valid and gives three columns.
  sheet.widths.assign(sheet.rows.front().size(), 0);
  for (const auto& row : sheet.rows) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      // 未排名 is six columns wide, so its column gets at least 8.
      std::size_t width = display_width(row[column].text) + column_room;
      if (width > sheet.widths[column]) sheet.widths[column] = width;
    }
  }
  return sheet;
}
