// singer_basic: the basic edition of the singing competition program.
#include "dialogue/command_loop.h"
#include "dialogue/edition.h"
#include "console/standard_console.h"
#include "rosterfiles/native_file_system.h"

// A build may name another place for the roster file.
#ifndef SINGER_BASIC_SAVE_PATH
#define SINGER_BASIC_SAVE_PATH basic_default_save_path
#endif

int main() {
  return command_loop(basic_edition(SINGER_BASIC_SAVE_PATH), standard_input(), standard_output(),
                      native_file_system());
}
