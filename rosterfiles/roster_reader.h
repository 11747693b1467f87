// Reading a saved roster back: the binary roster file or the text roster
// report, told apart by their content (doc/roster-files.md). A report's
// lines begin with "姓名:" and end in CR LF; anything else is read as
// 36-byte records. Every record or line must be one a program could have
// saved; the first that is not is named, and nothing is read from the file.
#ifndef ROSTERFILES_ROSTER_READER_H
#define ROSTERFILES_ROSTER_READER_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "contest/roster.h"

enum class roster_format { binary_file, text_report };

// What is wrong with a file; `at` and `value` in roster_reading say where
// and what.
enum class roster_fault {
  none,
  size_not_whole_records,  // binary: the size (value) is no multiple of 36
  name_without_nul,        // binary: record `at`'s name field holds no NUL
  id_without_nul,          // binary: record `at`'s id field holds no NUL
  name_with_space,         // binary: record `at`'s name holds white space
  id_with_space,           // binary: record `at`'s id holds white space
  line_without_crlf,       // report: line `at` does not end in CR LF
  line_misshapen,          // report: line `at` is not "姓名:%s 编号:%s 名次:%d"
  name_too_long,           // report: line `at`'s name is over 19 bytes
  id_too_long,             // report: line `at`'s id is over 11 bytes
  place_negative,          // record or line `at` has place `value` < 0
  place_beyond_roster,     // record or line `at` has a place (value) larger
                           // than any roster's 99 singers could give
};

struct roster_reading {
  roster_format format = roster_format::binary_file;
  std::vector<singer> singers;  // in file order; none when there is a fault
  roster_fault fault = roster_fault::none;
  std::size_t at = 0;           // the record or line at fault, from 1
  long long value = 0;          // the size or the place at fault
};

// Whether `bytes` are a text roster report: they begin with "姓名:".
bool looks_like_report(std::string_view bytes);

// Reads either format. An empty file is a roster of no singers.
roster_reading read_roster(std::string_view bytes);

#endif  // ROSTERFILES_ROSTER_READER_H
