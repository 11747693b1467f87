// singer_txt: the txt edition of the singing competition program.
#include "dialogue/command_loop.h"
#include "dialogue/edition.h"
#include "files/native_file_system.h"
#include "terminal/standard_console.h"

int main() {
  dialogue_console console = dialogue_output();
  return command_loop(txt_edition, standard_input(), console.sink, native_file_system(),
                      console.encoding);
}
