// Checks singer_show's whole run, driven from arbitrary bytes. The bytes
// pick the command line, the files it finds, where reading them fails and
// whether standard output fails. Each table it prints is measured as a
// UTF-8 terminal shows it.
#ifndef FUZZ_SHOW_PROGRAM_CHECK_H
#define FUZZ_SHOW_PROGRAM_CHECK_H

#include <cstddef>

// Sets the UTF-8 locale (C.UTF-8) that the tables are measured in, for both
// the program and the check, and aborts when that locale is missing. Call
// it once, before the first check.
void prepare_show_program_check();

// The first byte picks the command line. The second says whether standard
// output fails, whether "f" cannot be opened, whether singer.dat and
// singer.txt are there, and what the spreadsheet saver answers. The third
// and fourth say from which byte on every read fails (when the third's top
// bit is clear, no read fails). The fifth says how many bytes a read hands
// out. The rest holds the files "f", "g", "singer.dat" and "singer.txt", in
// turn, separated by "\n=====\n". Aborts, saying why, when a promise breaks.
void check_show_program(const unsigned char* data, std::size_t size);

#endif  // FUZZ_SHOW_PROGRAM_CHECK_H
