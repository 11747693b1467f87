// The result of reading a saved roster, in either format: the singers the
// file holds, or the first record or line that no program could have
// saved. roster_file.h and roster_report.h each read their own format into
// it, and roster_reader.h tells the two formats apart.
#ifndef ROSTERFILES_ROSTER_READING_H
#define ROSTERFILES_ROSTER_READING_H

#include <cstddef>
#include <vector>

#include "contest/roster.h"

enum class roster_format { binary_file, text_report };

// What is wrong with a file. The fields `at` and `value` in roster_reading
// say where the fault is and what value caused it.
enum class roster_fault {
  none,
  size_not_whole_records,  // binary: the size (value) is not a multiple of 36
  name_without_nul,        // binary: record `at`'s name field holds no NUL
  id_without_nul,          // binary: record `at`'s id field holds no NUL
  name_with_space,         // binary: record `at`'s name holds white space
  id_with_space,           // binary: record `at`'s id holds white space
  line_unended,            // report: the file ends inside line `at`, with no line feed
  line_not_utf8,           // UTF-8 report: line `at` holds bytes that are not UTF-8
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
  bool utf8 = false;            // set for a report read from UTF-8
  std::vector<singer> singers;  // in file order; empty when there is a fault
  roster_fault fault = roster_fault::none;
  std::size_t at = 0;   // the record or line at fault, counted from 1
  long long value = 0;  // the size or the place at fault
};

// Makes a reading of `format` that stops at `fault`, with no singers.
roster_reading faulty_reading(roster_format format, roster_fault fault, std::size_t at,
                              long long value = 0);

// Says what is wrong with a saved place, in either format. The place must
// be one that a ranking gives, or 0 (saved before the first ranking). It
// may exceed the file's own count of singers, because a save writes the
// places of the last ranking, which a larger field may have given before
// fewer singers were appended.
roster_fault place_fault(long long place);

#endif  // ROSTERFILES_ROSTER_READING_H
