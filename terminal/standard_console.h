// The process's own console: standard input, output and error.
#ifndef TERMINAL_STANDARD_CONSOLE_H
#define TERMINAL_STANDARD_CONSOLE_H

#include <string>
#include <string_view>

#include "terminal/byte_streams.h"
#include "terminal/terminal_encoding.h"

byte_source& standard_input();
byte_sink& standard_output();
byte_sink& standard_error();

// Standard output for the dialogue, and the encoding it prints in. On a
// UTF-8 terminal, the program's texts are in UTF-8 and go out as they are,
// and only the operator's bytes are converted. Elsewhere the GBK texts go
// to standard_output().
struct dialogue_console {
  byte_sink& sink;
  const terminal_encoding& encoding;
};
dialogue_console dialogue_output();

// Converts a command-line argument (a file name, say), given in the
// platform's encoding for the command line, to GBK (GB18030) bytes. Those
// are the bytes that print it correctly on this console.
std::string gbk_from_command_line(std::string_view text);

// The encoding that standard output is converted to for the terminal (taken
// from the locale), or nullptr where GB18030 bytes go out as they are (in
// GBK and GB18030 locales and the C locale, and on a Windows console, which
// takes UTF-16).
const char* standard_output_codeset();

#endif  // TERMINAL_STANDARD_CONSOLE_H
