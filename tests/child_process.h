// How the runner (tests/run_program.h) starts a child. Its limits, user,
// folder and environment are set as the run's options ask, and its standard
// streams are on pipes or on a pseudo-terminal.
#ifndef TESTS_CHILD_PROCESS_H
#define TESTS_CHILD_PROCESS_H

#include <sys/types.h>

#include <string>

#include "tests/run_program.h"

// A child that has been started, and the runner's ends of its streams.
// Each end is -1 where there is none.
struct child_process {
  pid_t pid = -1;
  int to = -1;      // its standard input, or the terminal
  int from = -1;    // its standard output, or the terminal
  int errors = -1;  // its standard error, when not on a terminal
};

// Starts `program` as `options` ask, with the runner's ends non-blocking.
// If it cannot, the test fails saying why, and the pid is -1.
child_process start_child(const std::string& program, const run_options& options);

// Closes the runner's end of the child's standard input, so that the child
// sees the end of its input.
void close_input(child_process& child);

// Closes the runner's ends of all the child's streams.
void close_streams(child_process& child);

#endif  // TESTS_CHILD_PROCESS_H
