// The check that most whole-program tests make: that a program, run on
// typed bytes, prints exactly the expected dialogue.
#ifndef TESTS_EXPECT_DIALOGUE_H
#define TESTS_EXPECT_DIALOGUE_H

#include <string>

#include "tests/run_program.h"
#include "tests/transcript.h"

// Runs edition `e` in `folder`, sending the UTF-8 text `typed` as GBK. It
// expects status 0, and `printed` (UTF-8 with LF line ends) as GBK, byte
// for byte. A failure shows both texts from the first line that differs.
void expect_dialogue(program_edition e, const std::string& typed, const std::string& printed,
                     const std::string& folder);

#endif  // TESTS_EXPECT_DIALOGUE_H
