// The contest programs' command line, as GNU programs read one. With no
// arguments (or "--" alone, which only ends the options) the contest runs.
// --help prints the usage and --version the program's name and version,
// each on standard output with status 0, whatever else is given. Any other
// argument is named on standard error, followed by the usage, with status
// 2, and no contest is run. What cannot be printed on standard output is
// said on standard error, with status 1.
#ifndef DIALOGUE_COMMAND_LINE_H
#define DIALOGUE_COMMAND_LINE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/edition.h"
#include "terminal/byte_streams.h"

struct program_name {
  const char* name;     // "singer_dat"
  const char* version;  // the package's version, "1.0.0"
};

struct command_line_console {
  byte_sink& out;
  byte_sink& errors;
  // An argument or a path from the command line's encoding as it is to be
  // printed (in GBK); by default as it is. Either way control bytes in an
  // argument are then escaped, as shown_text does.
  std::string (*printable)(std::string_view argument) = nullptr;
};

// Answers the command line's `arguments` (the program's name left out) of
// `program`, an edition `e`: the exit status where the program ends
// there, printed in GBK on `console`, or nothing where the contest is to
// run.
std::optional<int> answer_command_line(const edition& e, const program_name& program,
                                       const std::vector<std::string>& arguments,
                                       command_line_console& console);

#endif  // DIALOGUE_COMMAND_LINE_H
