// singer_show: shows a roster that one of the competition programs saved,
// as a table or as CSV, or writes it as a spreadsheet file.
#include <string>
#include <vector>

#include "files/native_file_reader.h"
#include "show/show_program.h"
#include "show/text_width.h"
#include "show/xlsx_save.h"
#include "terminal/standard_console.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  show_console console{standard_output(), standard_error()};
#if defined(_WIN32)
  console.csv_line_end = "\n";  // the console writes each line feed as CR LF
#endif
  console.printable = gbk_from_command_line;
  console.width = &standard_output_width();
  console.version = SINGER_VERSION;
  return show_roster(arguments, console, native_file_reader(), &native_xlsx_saver());
}
