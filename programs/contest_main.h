// The start that the three contest programs share: their command line,
// then the contest itself.
#ifndef PROGRAMS_CONTEST_MAIN_H
#define PROGRAMS_CONTEST_MAIN_H

#include "dialogue/command_line.h"
#include "dialogue/edition.h"

// Runs `program`, of edition `e`, with main's arguments, and returns the
// exit status for main to return.
int contest_main(const edition& e, const program_name& program, int argc, char** argv);

#endif  // PROGRAMS_CONTEST_MAIN_H
