// singer_dat: the dat edition of the singing competition program.
#include "dialogue/command_loop.h"
#include "dialogue/edition.h"
#include "console/standard_console.h"
#include "rosterfiles/native_file_system.h"

int main() {
  return command_loop(dat_edition, standard_input(), standard_output(),
                      native_file_system());
}
