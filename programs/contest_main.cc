#include "programs/contest_main.h"

#include <optional>
#include <string>
#include <vector>

#include "dialogue/command_loop.h"
#include "files/native_file_system.h"
#include "terminal/standard_console.h"

int contest_main(const edition& e, const program_name& program, int argc, char** argv) {
  // With no arguments the contest starts at once, as it always has.
  if (argc > 1) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    command_line_console streams{standard_output(), standard_error(), gbk_from_command_line};
    std::optional<int> ended = answer_command_line(e, program, arguments, streams);
    if (ended) return *ended;
  }
  // Set up the file system before the console's input. On Windows each sets
  // a Ctrl+C handler, and the console's handler, set last, is asked first.
  file_system& files = native_file_system();
  byte_source& typed = standard_input();
  dialogue_console console = dialogue_output();
  return command_loop(e, typed, console.sink, files, console.encoding);
}
