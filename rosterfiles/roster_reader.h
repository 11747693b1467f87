// Reading a saved roster back: the binary roster file or the text roster
// report, told apart by their content (doc/roster-files.md). A report's
// lines begin with "姓名:" and end in CR LF, as the programs save it; one
// converted to UTF-8 (its first bytes "姓名:" in UTF-8, after a byte-order
// mark or not) is read too, converted back, and so is one whose lines end
// in a line feed alone (edited on Linux). A file that holds no NUL byte
// cannot be records (each holds one) and is read as a report. Anything
// else is read as 36-byte records. Every record or line must be one a
// program could have saved; the first that is not is named, and nothing is
// read from the file.
#ifndef ROSTERFILES_ROSTER_READER_H
#define ROSTERFILES_ROSTER_READER_H

#include <cstddef>
#include <string_view>
#include <vector>

#include "characters/utf8_text.h"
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
  line_unended,            // report: the file ends inside line `at`, no line feed
  line_not_utf8,           // UTF-8 report: line `at` holds bytes that are no UTF-8
  line_unconvertible,      // UTF-8 report: line `at` has a character this
                           // system cannot give in GB18030
  line_misshapen,          // report: line `at` is not "姓名:%s 编号:%s 名次:%d"
  name_too_long,           // report: line `at`'s name is over 19 bytes
  id_too_long,             // report: line `at`'s id is over 11 bytes
  place_negative,          // record or line `at` has place `value` < 0
  place_beyond_roster,     // record or line `at` has a place (value) larger
                           // than any roster's 99 singers could give
};

struct roster_reading {
  roster_format format = roster_format::binary_file;
  bool utf8 = false;            // a report read from UTF-8
  std::vector<singer> singers;  // in file order; none when there is a fault
  roster_fault fault = roster_fault::none;
  std::size_t at = 0;           // the record or line at fault, from 1
  long long value = 0;          // the size or the place at fault
};

// Whether `bytes` are read as a text roster report: they begin with
// "姓名:" in GB18030 or in UTF-8 (a byte-order mark before it or not), or
// they hold no NUL byte at all.
bool looks_like_report(std::string_view bytes);

// Reads either format, a UTF-8 report converted by `utf8`. An empty file
// is a roster of no singers.
roster_reading read_roster(std::string_view bytes, const utf8_converter& utf8);

#endif  // ROSTERFILES_ROSTER_READER_H
