// singer_basic: the basic edition of the singing competition program. It
// saves its roster file at the root of drive C on Windows and at the root
// of the file system elsewhere, unless it is built with a path of its own.
#include <optional>
#include <string>
#include <vector>

#include "dialogue/command_line.h"
#include "dialogue/command_loop.h"
#include "dialogue/edition.h"
#include "files/native_file_system.h"
#include "terminal/standard_console.h"

#if defined(SINGER_BASIC_SAVE_PATH)
constexpr const char* save_path = SINGER_BASIC_SAVE_PATH;
#elif defined(_WIN32)
constexpr const char* save_path = "C:\\singer.dat";
#else
constexpr const char* save_path = "/singer.dat";
#endif

int main(int argc, char** argv) {
  // With no arguments the contest starts at once, as it always has.
  if (argc > 1) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    command_line_console streams{standard_output(), standard_error(), gbk_from_command_line};
    std::optional<int> ended = answer_command_line(
        basic_edition(save_path), {"singer_basic", SINGER_VERSION}, arguments, streams);
    if (ended) return *ended;
  }
  // Set up the file system before the console's input. On Windows each sets
  // a Ctrl+C handler, and the console's handler, set last, is asked first.
  file_system& files = native_file_system();
  byte_source& typed = standard_input();
  dialogue_console console = dialogue_output();
  return command_loop(basic_edition(save_path), typed, console.sink, files, console.encoding);
}
