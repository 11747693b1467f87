// The text roster report: one line per slot 1..extent, in slot order,
// "姓名:<name> 编号:<id> 名次:<rank>", GBK, each line ending in CR LF on
// every platform. See doc/roster-files.md.
#ifndef ROSTERFILES_ROSTER_REPORT_H
#define ROSTERFILES_ROSTER_REPORT_H

#include <cstddef>

#include "contest/roster.h"
#include "files/file_system.h"
#include "files/replace_file.h"
#include "texts/texts.h"

// Room for the longest line, its line end and a NUL.
constexpr std::size_t report_line_capacity = 80;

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

// Writes slot's line as the file holds it, without a line end, into
// `out`; returns its length.
std::size_t format_report_line(const roster& r, int slot, char* out);

save_result write_roster_report(const roster& r, int extent,
                                file_system& files, const char* path);

#endif  // ROSTERFILES_ROSTER_REPORT_H
