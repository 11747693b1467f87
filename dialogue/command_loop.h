// The program's dialogue. It prints the banner and menu once, then over
// and over prints the prompt, reads one command key and runs the command
// bound to it.
#ifndef DIALOGUE_COMMAND_LOOP_H
#define DIALOGUE_COMMAND_LOOP_H

#include "dialogue/edition.h"
#include "files/file_system.h"
#include "terminal/byte_streams.h"
#include "terminal/terminal_encoding.h"

// Runs the program over one fresh roster until the operator quits, input
// ends, or Ctrl+C is pressed (at a terminal with unsaved work, only once
// the operator has confirmed). Returns the exit status: 0, or 1 when the
// output could not be written. After Ctrl+C, the source ends the program
// the way Ctrl+C does, or returns 130 where it cannot. It prints in
// `encoding`.
int command_loop(const edition& e, byte_source& source, byte_sink& sink, file_system& files,
                 const terminal_encoding& encoding = gbk_terminal);

// Does the same over a roster that the caller owns, so the caller sees
// what the commands left in it.
int command_loop(const edition& e, roster& r, byte_source& source, byte_sink& sink,
                 file_system& files, const terminal_encoding& encoding = gbk_terminal);

#endif  // DIALOGUE_COMMAND_LOOP_H
