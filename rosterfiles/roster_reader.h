// Reading a saved roster back, the entry point: the binary roster file
// (roster_file.h) or the text roster report (roster_report.h), told apart
// by their content (doc/roster-files.md). A file that begins "姓名:", in
// GB18030 or in UTF-8 (after a byte-order mark or not), is a report, read
// converted from UTF-8 in the second case; so is a file that holds no NUL
// byte, which cannot be records (each holds one). Anything else is read as
// 36-byte records. Every record or line must be one a program could have
// saved; the first that is not is named, and nothing is read from the file.
#ifndef ROSTERFILES_ROSTER_READER_H
#define ROSTERFILES_ROSTER_READER_H

#include <string_view>

#include "characters/utf8_text.h"
#include "rosterfiles/roster_reading.h"

// Whether `bytes` are read as a text roster report: they begin with
// "姓名:" in GB18030 or in UTF-8 (a byte-order mark before it or not), or
// they hold no NUL byte at all.
bool looks_like_report(std::string_view bytes);

// Reads either format, a UTF-8 report converted by `utf8`. An empty file
// is a roster of no singers.
roster_reading read_roster(std::string_view bytes, const utf8_converter& utf8);

#endif  // ROSTERFILES_ROSTER_READER_H
