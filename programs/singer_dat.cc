// singer_dat: the dat edition of the singing competition program.
#include "dialogue/command_loop.h"
#include "dialogue/edition.h"
#include "files/native_file_system.h"
#include "terminal/standard_console.h"

int main() {
  // The file system before the console's input: on Windows each sets a
  // handler of Ctrl+C, and the console's, set last, is asked first.
  file_system& files = native_file_system();
  byte_source& typed = standard_input();
  dialogue_console console = dialogue_output();
  return command_loop(dat_edition, typed, console.sink, files, console.encoding);
}
