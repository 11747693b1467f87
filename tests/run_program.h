// Runs a built program as the operator would: bytes on standard input,
// standard output collected, in a folder of the test's own.
#ifndef TESTS_RUN_PROGRAM_H
#define TESTS_RUN_PROGRAM_H

#include <string>
#include <vector>

struct program_run {
  int status;  // the exit status, or 128 + the signal that ended it
  std::string output;
};

// Runs `program` in `folder` with `typed` as its standard input. Extra
// environment entries ("NAME=value") are added to the test's own.
program_run run_program(const std::string& program, const std::string& typed,
                        const std::string& folder,
                        const std::vector<std::string>& environment = {});

// A new empty folder under the system's temporary folder.
std::string make_scratch_folder();

// The bytes of a file, or "<missing>" if it cannot be read.
std::string file_bytes(const std::string& path);

void write_file(const std::string& path, const std::string& bytes);

#endif  // TESTS_RUN_PROGRAM_H
