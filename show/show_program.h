// singer_show's whole run. It reads a saved roster (the file named, or
// else singer.dat in the current folder, or else singer.txt) and prints it
// as a table, or as CSV with --csv, or writes it as a spreadsheet file with
// --xlsx FILE. --help prints its usage and --version its version. A file
// that cannot be read or is damaged is named on standard error; the status
// is 1 and nothing is printed on standard output.
// When several files are named, each is shown as a table under a heading
// "== <file> ==", with a blank line between them. A file that cannot be
// shown is named on standard error, the others are still shown, and the
// status is 1. CSV takes only one file.
#ifndef SHOW_SHOW_PROGRAM_H
#define SHOW_SHOW_PROGRAM_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "show/results_file.h"
#include "show/text_width.h"
#include "terminal/byte_streams.h"

class file_reader;  // files/file_reader.h

struct show_console {
  byte_sink& out;
  byte_sink& errors;
  // What is printed for a CSV line end: CR LF, or a line feed where the
  // console itself writes each line feed as CR LF.
  std::string_view csv_line_end = "\r\n";
  // Converts a file name or option from the command line into the form it
  // is printed in (GBK). By default it is printed unchanged. Either way,
  // control bytes in it are then escaped, as shown_text does.
  std::string (*printable)(std::string_view argument) = nullptr;
  // How wide the table's cells appear. With nullptr, the GBK rule is used.
  const text_width* width = nullptr;
  // The package's version, which --version prints after the program's
  // name: "singer_show (singer) 1.0.0".
  const char* version = "";
};

// The largest file that is read. This is far more than any saved roster
// needs.
constexpr std::size_t show_file_limit = 1024 * 1024;

// Runs with the command line `arguments` (without the program's name) and
// returns the exit status. --xlsx saves through `xlsx`; without one, the
// save fails.
int show_roster(const std::vector<std::string>& arguments, show_console& console,
                file_reader& files, results_file_saver* xlsx = nullptr);

#endif  // SHOW_SHOW_PROGRAM_H
