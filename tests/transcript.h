// The programs' dialogue as the operator sees it, in UTF-8, for building
// expected transcripts.
#ifndef TESTS_TRANSCRIPT_H
#define TESTS_TRANSCRIPT_H

#include <string>

#include "tests/programs_under_test.h"

// Banner and menu, printed once at start-up.
std::string opening(program_edition e);
// The command prompt.
std::string prompt(program_edition e);
// The ten judges' prompts for one singer, with no answers between them.
std::string judges(int singer);
// singer_show's usage, as --help prints it.
std::string show_usage();
// `text` `times` times over.
std::string repeat(const std::string& text, int times);

#endif  // TESTS_TRANSCRIPT_H
