// Runs saved fuzz inputs (the seed inputs and every finding kept as a
// regression case) through the checks of the targets they belong to. Each
// folder holds the inputs of one target, and its name says which: one
// edition's sessions, saved files read by singer_show, saves through the
// real file system, sessions with faults, whole runs of singer_show, or
// text through the converting streams.
//   fuzz_replay DIR...   where each DIR ends in the name of a target in
//                        fuzz/targets.
#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/converting_check.h"
#include "fuzz/posix_files_check.h"
#include "fuzz/reading_check.h"
#include "fuzz/session_check.h"
#include "fuzz/session_faults_check.h"
#include "fuzz/show_program_check.h"

int main(int argc, char** argv) {
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::string folder = argv[i];
    std::string name = folder.substr(folder.find_last_of('/') + 1);
    bool edition_named = name == "basic" || name == "dat" || name == "txt";
    if (!edition_named && name != "show" && name != "posix_files" && name != "sessions" &&
        name != "show_program" && name != "converting_streams") {
      std::fprintf(stderr, "%s: not a folder of fuzz inputs of a target in fuzz/targets\n",
                   folder.c_str());
      return 2;
    }
    static bool show_program_prepared = false;
    if (name == "show_program" && !show_program_prepared) {
      prepare_show_program_check();
      show_program_prepared = true;
    }
    edition e = name == "basic" ? basic_edition("singer.dat")
                : name == "dat" ? dat_edition
                                : txt_edition;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
      std::fprintf(stderr, "%s: cannot be read\n", folder.c_str());
      return 2;
    }
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream file(folder + "/" + entry->d_name, std::ios::binary);
      std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
      if (name == "show") {
        check_roster_reading(bytes.data(), bytes.size());
      } else if (name == "posix_files") {
        check_posix_save(bytes.data(), bytes.size());
      } else if (name == "sessions") {
        check_session_faults(bytes.data(), bytes.size());
      } else if (name == "show_program") {
        check_show_program(bytes.data(), bytes.size());
      } else if (name == "converting_streams") {
        check_converting_streams(bytes.data(), bytes.size());
      } else {
        check_session(e, bytes.data(), bytes.size());
      }
      ++replayed;
    }
    closedir(dir);
  }
  std::printf("%d passed, 0 failed\n", replayed);
  return replayed > 0 ? 0 : 1;
}
