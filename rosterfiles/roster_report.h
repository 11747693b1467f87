// The text roster report: one line per slot 1..extent, in slot order,
// "姓名:<name> 编号:<id> 名次:<rank>", GBK, each line ending in CR LF on
// every platform. Formatted and read here, side by side: read back as
// saved, and also converted to UTF-8 (after a byte-order mark or not) or
// with its lines ending in a line feed alone (edited on Linux). See
// doc/roster-files.md.
#ifndef ROSTERFILES_ROSTER_REPORT_H
#define ROSTERFILES_ROSTER_REPORT_H

#include <cstddef>
#include <string_view>

#include "characters/utf8_text.h"
#include "contest/roster.h"
#include "rosterfiles/roster_reading.h"
#include "texts/texts.h"

// Room for the longest line, its line end and a NUL, and for the longest
// report.
constexpr std::size_t report_line_capacity = 80;
constexpr std::size_t roster_report_capacity = report_line_capacity * max_singers;

// Hands slot's line, without a line end, over piece by piece, in order:
// its labels from `texts` (in the encoding of `texts`) to put_text, the
// name and the id (GB18030 bytes) to put_field, and the rank to put_rank.
// The file's lines are made of the GBK texts; a terminal shows a line in
// its own.
template <typename Text, typename Field, typename Rank>
void put_report_line(const roster& r, int slot, const text_table& texts, Text put_text,
                     Field put_field, Rank put_rank) {
  // "姓名:%s 编号:%s 名次:%d"
  const singer& one = r.singers[slot];
  put_text(texts.report_name);
  put_field(field_text(one.name, name_width));
  put_text(texts.report_id);
  put_field(field_text(one.id, id_width));
  put_text(texts.report_place);
  put_rank(one.rank);
}

// Writes the report of slots 1..extent as the file holds it, each line
// ending in CR LF, into `out` (room for roster_report_capacity bytes);
// returns the byte count. The save command saves these bytes and, where
// the terminal takes GBK as it is, shows them.
std::size_t format_roster_report(const roster& r, int extent, char* out);

// How a report's first bytes say it is written: "姓名:" in GB18030, or
// in UTF-8 after a byte-order mark or not; `none` where they begin
// neither way.
enum class report_start { none, gb18030, utf8 };
report_start report_start_of(std::string_view bytes);

// Reads a report's lines, in file order; one in UTF-8 is converted by
// `utf8` line by line (after its byte-order mark, if any), so that a line
// that is not UTF-8 is named; `utf8` is null for a report in GB18030.
// Every line must be one a program could have saved; the first that is
// not is named, and no singer is read.
roster_reading read_roster_report(std::string_view bytes, const utf8_converter* utf8);

#endif  // ROSTERFILES_ROSTER_REPORT_H
