// The program's dialogue: banner and menu once, then for ever the prompt,
// one command key, and the command bound to it.
#ifndef DIALOGUE_COMMAND_LOOP_H
#define DIALOGUE_COMMAND_LOOP_H

#include "dialogue/edition.h"
#include "files/file_system.h"
#include "terminal/byte_streams.h"
#include "terminal/terminal_encoding.h"

// Runs the program over one fresh roster until quit, the end of input or
// Ctrl+C (at a terminal with unsaved work, once the operator has said so),
// and returns the exit status: 0, or 1 when the output could not be
// written; after Ctrl+C the source ends the program as Ctrl+C does, or,
// where it cannot, 130. It prints in `encoding`.
int command_loop(const edition& e, byte_source& source, byte_sink& sink, file_system& files,
                 const terminal_encoding& encoding = gbk_terminal);

// The same over a roster of the caller's, which sees what the commands
// left in it.
int command_loop(const edition& e, roster& r, byte_source& source, byte_sink& sink,
                 file_system& files, const terminal_encoding& encoding = gbk_terminal);

#endif  // DIALOGUE_COMMAND_LOOP_H
