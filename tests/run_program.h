// Runs a built program as the operator would, with bytes on standard input
// and standard output collected, in a folder of the test's own. Every child
// is bounded. What it prints is read through a pipe (or a pseudo-terminal)
// up to a cap; past the cap the child is ended and the test fails, saying
// so. The files it writes are capped the same way, and the child is ended
// after a minute.
#ifndef TESTS_RUN_PROGRAM_H
#define TESTS_RUN_PROGRAM_H

#include <cstddef>
#include <string>
#include <vector>

// What a run names and sets up besides the runner: the programs under
// test, and the scratch folders the runs are made in.
#include "tests/program_paths.h"
#include "tests/scratch_folder.h"

constexpr std::size_t default_output_cap = std::size_t{64} << 20;

// Typing that waits for the program. It is sent once the program has
// printed `cue`.
struct typing_turn {
  std::string cue;  // as printed, in the terminal's encoding
  std::string typed;
};

struct run_options {
  std::string folder;        // the child's working folder; required
  std::string locale = "C";  // LC_ALL for the child; if empty, the test's own
  bool terminal = false;     // standard input and output on a pseudo-terminal
  // If set, lines on the terminal are edited before the program reads them,
  // as at an operator's terminal (each read takes one line, Backspace erases
  // the byte before it, Ctrl+D ends the input, Ctrl+C sends SIGINT), with
  // no echo. Otherwise the terminal is raw.
  bool line_editing = false;
  std::string input_file;                       // standard input from this file, not `typed`
  int output_fd = -1;                           // standard output to this descriptor, not collected
  std::size_t keep = std::string::npos;         // keep only the last `keep` bytes printed
  std::size_t output_cap = default_output_cap;  // the most it may print in all
  std::size_t file_size_limit = default_output_cap;  // the largest size of any file it writes
  bool file_size_errors = false;                     // a write past that fails instead of ending it
  std::vector<std::string> arguments;
  // `program` is a program of this system (a spreadsheet, say). It is run
  // as it is in the Windows run too, not under Wine.
  bool native = false;
  // NAME=value replaces the test's own NAME; a bare NAME removes it.
  std::vector<std::string> environment;
  int user = -1;     // run as this user id (when the test is root); -1: as the test
  int group = -1;    // and in this group only; -1: as the test
  int also_in = -1;  // together with `group`: a second group the user is in
  int timeout_seconds = 60;
  // Each line of `typed` is sent only once the program has printed more
  // since the line before was sent, as an operator answers each prompt.
  bool line_by_line = false;
  // With line_by_line, the end of input also comes only once the program
  // has printed more since the last line (it has read that line and waits).
  bool end_as_a_line = false;
  // Typed after `typed`. Each turn is sent once the program has printed its
  // cue after the cue of the turn before, as an operator reads the screen
  // before typing on. This cannot be used with `keep`.
  std::vector<typing_turn> turns;
  // Standard input is non-blocking, as a parent may leave it.
  bool nonblocking_input = false;
  // A signal sent to the program this many microseconds after it starts,
  // unless it has ended by then (0: no signal). The program starts with
  // the signal's default action.
  int signal = 0;
  long long signal_after_microseconds = 0;
};

struct program_run {
  int status = -1;      // the exit status, or 128 + the signal that ended it
  std::string output;   // standard output (and standard error on a terminal)
  std::string errors;   // standard error, when not on a terminal
  long peak_kb = 0;     // the most memory it held at once (resident, KiB)
  bool capped = false;  // it printed more than output_cap and was ended
};

program_run run_program(const std::string& program, const std::string& typed,
                        const run_options& options);

// The common case: runs with `typed` on standard input, in the C locale,
// in `folder`.
inline program_run run_program(const std::string& program, const std::string& typed,
                               const std::string& folder) {
  run_options options;
  options.folder = folder;
  return run_program(program, typed, options);
}

// Whether the dialogue programs' runs in the C locale are made on a UTF-8
// terminal (C.UTF-8) instead, as they are when SINGER_TEST_UTF8_TERMINAL is
// set. What is typed is then converted to UTF-8, and what is printed is
// converted back to GB18030, so every test's expectations hold byte for
// byte as they are. A run that reads its input from a file stays in the C
// locale. So does a run whose typing is not all text, and it says so on
// standard error.
bool utf8_terminal_run();

#endif  // TESTS_RUN_PROGRAM_H
