// The text roster report: one line per slot 1..extent, in slot order,
// "姓名:<name> 编号:<id> 名次:<rank>", GBK, each line ending in CR LF on
// every platform. See doc/roster-files.md.
#ifndef ROSTERFILES_ROSTER_REPORT_H
#define ROSTERFILES_ROSTER_REPORT_H

#include <cstddef>

#include "contest/roster.h"
#include "rosterfiles/file_system.h"
#include "rosterfiles/replace_file.h"

// Room for the longest line, its line end and a NUL.
constexpr std::size_t report_line_capacity = 80;

// Writes slot's line without a line end into `out`; returns its length.
std::size_t format_report_line(const roster& r, int slot, char* out);

save_result write_roster_report(const roster& r, int extent,
                                file_system& files, const char* path);

#endif  // ROSTERFILES_ROSTER_REPORT_H
