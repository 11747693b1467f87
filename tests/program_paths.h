// The programs that the whole-program tests run, from the native build or
// from the Windows build under Wine, and how each is named and started.
#ifndef TESTS_PROGRAM_PATHS_H
#define TESTS_PROGRAM_PATHS_H

#include <string>
#include <vector>

// Which program a test is for.
enum class program_edition { basic, dat, txt };

// Whether the programs under test are the Windows build, run under Wine.
// They are when SINGER_WINDOWS_PROGRAMS names the folder that holds it.
bool windows_programs();

// The program under test for an edition.
std::string program_path(program_edition e);

// singer_show from the build under test.
std::string show_program_path();

// singer_basic as the tests that save with it run it, and the folder it
// saves in. singer_basic itself saves at the root of the file system, so
// the native tests run a build of it that saves in a folder of the build
// instead (basic_root_根目录). Under Wine it saves in drive C of the Wine
// prefix.
std::string basic_save_program();
std::string basic_save_folder();

// A copy of the program under test that every user can run, in a shared
// scratch folder kept for the whole run. It is for running the program as
// another user, who may not be able to reach the build tree.
std::string shared_program_path(program_edition e);

// Environment entries (for run_options::environment) that make a native
// program's folder syncs (or, with `which` "file", its syncs of plain
// files) fail with EIO, through a library preloaded from the shared
// folder of shared_program_path, which every user can load.
std::vector<std::string> failing_folder_sync_environment(const char* which = "folder");

// Environment entries that make every flock of a native program fail with
// ENOLCK, as on a network file system without locks. With `hard_links`
// false, every linkat also fails with EPERM. The library is preloaded from
// the shared folder, as above.
std::vector<std::string> failing_lock_environment(bool hard_links = true);

// The command line that starts `program` with `arguments`. A Windows
// program under test is started under Wine, unless it is `native`, a
// program of this system that is run as it is.
std::vector<std::string> command_line(const std::string& program,
                                      const std::vector<std::string>& arguments, bool native);

// The environment entries (NAME=value) of every Windows run: Wine's
// prefix, its debug messages turned off, and no offer to install Mono or
// Gecko. They are written once, in tests/CMakeLists.txt, which also gives
// them to ctest.
std::vector<std::string> wine_environment();

// Drive C of the Wine prefix the Windows programs run in.
std::string wine_drive_c();

// Where a program of this system is, found on the PATH as a shell finds
// it, or "" if it is not found.
std::string on_path(const std::string& name);

// Returns `text` as it reaches standard output. On Windows every line feed
// printed goes out as CR LF.
std::string as_printed(const std::string& text);

// Held while a test uses singer_basic's save path, which tests running
// side by side share. They take turns, and each finds the native build's
// folder empty (drive C of the Wine prefix is left as it is).
class basic_save_turn {
 public:
  basic_save_turn();
  ~basic_save_turn();
  basic_save_turn(const basic_save_turn&) = delete;
  basic_save_turn& operator=(const basic_save_turn&) = delete;

 private:
  int fd_;
};

#endif  // TESTS_PROGRAM_PATHS_H
