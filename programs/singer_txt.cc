// singer_txt: the txt edition of the singing competition program.
#include "console/command_loop.h"
#include "console/edition.h"
#include "console/standard_console.h"
#include "rosterfiles/native_file_system.h"

int main() {
  return command_loop(txt_edition, standard_input(), standard_output(),
                      native_file_system());
}
