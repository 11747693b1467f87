// The text roster report. It holds one line per slot 1..extent, in slot
// order, in the form "姓名:<name> 编号:<id> 名次:<rank>", in GBK, and each
// line ends in CR LF on every platform. The report is formatted and read
// here, side by side. It is read back as saved, and also when it has been
// converted to UTF-8 (with or without a byte-order mark) or has its lines
// ending in a line feed alone (after editing on Linux). See
// doc/roster-files.md.
#ifndef ROSTERFILES_ROSTER_REPORT_H
#define ROSTERFILES_ROSTER_REPORT_H

#include <cstddef>
#include <string_view>

#include "characters/utf8_text.h"
#include "contest/roster.h"
#include "rosterfiles/roster_reading.h"
#include "texts/texts.h"

// Room for the longest line with its line end and a NUL, and room for the
// longest report.
constexpr std::size_t report_line_capacity = 80;
constexpr std::size_t roster_report_capacity = report_line_capacity * max_singers;

// Hands over the slot's line, without a line end, piece by piece and in
// order. Its labels from `texts` (in the encoding of `texts`) go to
// put_text, the name and the id (GB18030 bytes) go to put_field, and the
// rank goes to put_rank. The file's lines are made with the GBK texts; a
// terminal shows a line with the texts in its own encoding.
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

// Writes the report of slots 1..extent as the file holds it, with each
// line ending in CR LF, into `out`, which has room for
// roster_report_capacity bytes. Returns the number of bytes written. The
// save command saves these bytes and, where the terminal takes GBK as it
// is, also shows them.
std::size_t format_roster_report(const roster& r, int extent, char* out);

// How a report's first bytes say it is written: "姓名:" in GB18030, or in
// UTF-8 with or without a byte-order mark. It is `none` where the bytes
// begin in neither way.
enum class report_start { none, gb18030, utf8 };
report_start report_start_of(std::string_view bytes);

// Reads a report's lines, in file order. A report in UTF-8 is converted by
// `utf8` line by line (after its byte-order mark, if any), so that a line
// that is not UTF-8 can be named. `utf8` is null for a report in GB18030.
// Every line must be one that a program could have saved. The first line
// that is not is named, and no singer is read.
roster_reading read_roster_report(std::string_view bytes, const utf8_converter* utf8);

#endif  // ROSTERFILES_ROSTER_REPORT_H
