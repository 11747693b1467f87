// The entry point for reading a saved roster back. It reads either the
// binary roster file (roster_file.h) or the text roster report
// (roster_report.h), and tells them apart by their content
// (doc/roster-files.md). A file that begins with "姓名:", in GB18030 or in
// UTF-8 (with or without a byte-order mark), is a report; in the UTF-8
// case it is converted as it is read. A file that holds no NUL byte is
// also a report, since it cannot be records (each record holds one).
// Anything else is read as 36-byte records. Every record or line must be
// one that a program could have saved. The first one that is not is named,
// and nothing is read from the file.
#ifndef ROSTERFILES_ROSTER_READER_H
#define ROSTERFILES_ROSTER_READER_H

#include <string_view>

#include "characters/utf8_text.h"
#include "rosterfiles/roster_reading.h"

// Whether `bytes` are read as a text roster report. They are if they begin
// with "姓名:" in GB18030 or in UTF-8 (with or without a byte-order mark
// before it), or if they hold no NUL byte at all.
bool looks_like_report(std::string_view bytes);

// Reads either format; a UTF-8 report is converted by `utf8`. An empty file
// is a roster of no singers.
roster_reading read_roster(std::string_view bytes, const utf8_converter& utf8);

#endif  // ROSTERFILES_ROSTER_READER_H
