// singer_show's whole run: reads a saved roster (the file named, or else
// singer.dat in the current folder, or else singer.txt) and prints it as a
// table or, with --csv, as CSV, or writes it, with --xlsx FILE, as a
// spreadsheet file; --help prints its usage and --version its version. A
// file that cannot be read or is damaged is named on standard error, with
// status 1 and nothing on standard output.
// Several files named are shown as tables, each under a heading
// "== <file> ==", a blank line between; one that cannot be shown is named
// on standard error, the others shown still, and the status is 1. CSV
// takes one file.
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
  // A file name or option from the command line as it is to be printed
  // (in GBK); by default as it is. Either way control bytes in it are then
  // escaped, as shown_text does.
  std::string (*printable)(std::string_view argument) = nullptr;
  // How wide the table's cells show; nullptr: by the GBK rule.
  const text_width* width = nullptr;
  // The package's version, which --version prints after the program's
  // name: "singer_show (singer) 1.0.0".
  const char* version = "";
};

// The largest file read: far more than any saved roster.
constexpr std::size_t show_file_limit = 1024 * 1024;

// Runs with the command line's `arguments` (the program's name left out);
// returns the exit status. --xlsx saves through `xlsx` (none: it fails).
int show_roster(const std::vector<std::string>& arguments, show_console& console,
                file_reader& files, results_file_saver* xlsx = nullptr);

#endif  // SHOW_SHOW_PROGRAM_H
