#include "show/roster_csv.h"

#include "characters/shown_text.h"
#include "show/place_order.h"
#include "show/place_text.h"
#include "texts/texts.h"

namespace {

// A field that holds a comma, a quote or a line break is put in quotes,
// with each quote in it doubled. Working byte by byte is safe on GBK and
// GB18030, because no byte of a two-byte or four-byte character is any of
// these.
void put_field(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char byte : field) {
    if (byte == '"') out += '"';
    out += byte;
  }
  out += '"';
}

}  // namespace

std::string csv_cell(std::string_view field) {
  std::string cell = shown_text(field);
  if (!cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos) {
    cell.insert(0, 1, '\'');
  }
  return cell;
}

std::string roster_csv(const std::vector<singer>& singers, std::string_view line_end) {
  std::string out = text::show_csv_header;
  out += line_end;
  for (const singer* one : in_place_order(singers)) {
    put_field(out, place_text(*one));
    out += ',';
    put_field(out, csv_cell(field_text(one->name, name_width)));
    out += ',';
    put_field(out, csv_cell(field_text(one->id, id_width)));
    out += line_end;
  }
  return out;
}
