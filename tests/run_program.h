// Runs a built program as the operator would: bytes on standard input,
// standard output collected, in a folder of the test's own.
#ifndef TESTS_RUN_PROGRAM_H
#define TESTS_RUN_PROGRAM_H

#include <string>
#include <vector>

#include "tests/transcript.h"

struct program_run {
  int status;  // the exit status, or 128 + the signal that ended it
  std::string output;
  long peak_kb = 0;  // the most memory it held at once (resident, KiB)
};

// Runs `program` in `folder` with `typed` as its standard input, in the C
// locale.
program_run run_program(const std::string& program, const std::string& typed,
                        const std::string& folder);

// The same with standard input from a file, keeping only the last `keep`
// bytes of what the program printed.
program_run run_program_on_file(const std::string& program,
                                const std::string& typed_path,
                                const std::string& folder,
                                std::size_t keep = std::string::npos);

// Whether the programs under test are the Windows build, run under Wine:
// so when SINGER_WINDOWS_PROGRAMS names the folder that holds it.
bool windows_programs();

// Drive C of the Wine prefix the Windows programs run in.
std::string wine_drive_c();

// The program under test for an edition.
std::string program_path(program_edition e);

// `text` as it reaches standard output: on Windows every line feed
// printed goes out as CR LF.
std::string as_printed(const std::string& text);

// A new empty folder under the system's temporary folder.
std::string make_scratch_folder();

// The bytes of a file, or "<missing>" if it cannot be read.
std::string file_bytes(const std::string& path);

void write_file(const std::string& path, const std::string& bytes);

#endif  // TESTS_RUN_PROGRAM_H
