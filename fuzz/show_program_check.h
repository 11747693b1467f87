// singer_show's whole run driven from arbitrary bytes: the command line,
// the files it finds, where their reading fails and whether standard output
// fails; and each table it prints measured as a UTF-8 terminal shows it.
#ifndef FUZZ_SHOW_PROGRAM_CHECK_H
#define FUZZ_SHOW_PROGRAM_CHECK_H

#include <cstddef>

// Sets the UTF-8 locale (C.UTF-8) the tables are measured in, for the
// program and for the check; aborts where it is missing. Call it once,
// before the first check.
void prepare_show_program_check();

// The first byte picks the command line; the second whether standard
// output fails, whether "f" cannot be opened, whether singer.dat and
// singer.txt are there and what the spreadsheet saver answers; the third
// and fourth from which byte on every read fails (the third's top bit
// clear: none does); the fifth how many bytes a read hands out. The rest
// holds the files "f", "g", "singer.dat" and "singer.txt", in turn,
// separated by "\n=====\n". Aborts, saying why, when a promise breaks.
void check_show_program(const unsigned char* data, std::size_t size);

#endif  // FUZZ_SHOW_PROGRAM_CHECK_H
