// The contest programs' command line, read the way GNU programs read one.
// With no arguments (or with "--" alone, which only ends the options) the
// contest runs. --help prints the usage, and --version prints the
// program's name and version. Both print on standard output and exit with
// status 0, whatever else is given. Any other argument is named on
// standard error, followed by the usage; the status is 2 and no contest is
// run. If standard output cannot be written, the failure is reported on
// standard error with status 1.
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
  // Converts an argument or a path from the command line's encoding into
  // the form it is printed in (GBK). By default it is printed unchanged.
  // Either way, control bytes in an argument are then escaped, as
  // shown_text does.
  std::string (*printable)(std::string_view argument) = nullptr;
};

// Answers the command line `arguments` (without the program's name) given
// to `program` of edition `e`, printing in GBK on `console`. Returns the
// exit status if the program ends there, or nothing if the contest is to
// run.
std::optional<int> answer_command_line(const edition& e, const program_name& program,
                                       const std::vector<std::string>& arguments,
                                       command_line_console& console);

#endif  // DIALOGUE_COMMAND_LINE_H
