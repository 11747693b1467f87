#include "tests/program_paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/scratch_folder.h"

#ifndef SINGER_WINE
#define SINGER_WINE ""
#define SINGER_WINE_PREFIX ""
#define SINGER_WINE_ENVIRONMENT
#endif

bool windows_programs() {
  const char* folder = std::getenv("SINGER_WINDOWS_PROGRAMS");
  return folder != nullptr && *folder != '\0';
}

std::string program_path(program_edition e) {
  const char* names[] = {"singer_basic", "singer_dat", "singer_txt"};
  const char* native[] = {SINGER_BASIC_PATH, SINGER_DAT_PATH, SINGER_TXT_PATH};
  int i = static_cast<int>(e);
  if (!windows_programs()) return native[i];
  return std::string(std::getenv("SINGER_WINDOWS_PROGRAMS")) + "/" + names[i] + ".exe";
}

std::string show_program_path() {
  if (!windows_programs()) return SINGER_SHOW_PATH;
  return std::string(std::getenv("SINGER_WINDOWS_PROGRAMS")) + "/singer_show.exe";
}

std::string basic_save_program() {
  return windows_programs() ? program_path(program_edition::basic) : SINGER_BASIC_TEST_PATH;
}

std::string basic_save_folder() { return windows_programs() ? wine_drive_c() : BASIC_SAVE_FOLDER; }

namespace {

// Returns the copy of `from` in the run's shared folder, where every user
// can reach the programs under test and the libraries preloaded into them.
std::string shared_copy(const std::string& from) {
  static scratch_folder folder(scratch_place::shared);
  static const bool copied = [] {
    bool all = chmod(folder.path().c_str(), 0755) == 0;
    for (std::string each :
         {program_path(program_edition::basic), program_path(program_edition::dat),
          program_path(program_edition::txt), std::string(SINGER_FAILING_SYNC_PATH),
          std::string(SINGER_FAILING_LOCK_PATH)}) {
      std::string to = folder / each.substr(each.rfind('/') + 1);
      write_file(to, file_bytes(each));
      all = chmod(to.c_str(), 0755) == 0 && all;
    }
    return all;
  }();
  if (!copied) ADD_FAILURE() << "cannot copy the programs into " << folder.path();
  return folder / from.substr(from.rfind('/') + 1);
}

}  // namespace

std::string shared_program_path(program_edition e) { return shared_copy(program_path(e)); }

namespace {

// Returns environment entries that preload the copy of `library` in the
// shared folder.
std::vector<std::string> preloading(const char* library) {
  // A sanitized program wants its sanitizer runtime loaded first. The
  // preloaded library comes before that runtime, and needs none of its own.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string asan_options = asan == nullptr ? "" : std::string(asan) + ":";
  return {"LD_PRELOAD=" + shared_copy(library),
          "ASAN_OPTIONS=" + asan_options + "verify_asan_link_order=0"};
}

}  // namespace

std::vector<std::string> failing_folder_sync_environment(const char* which) {
  std::vector<std::string> environment = preloading(SINGER_FAILING_SYNC_PATH);
  environment.push_back("SINGER_TEST_FAILING_SYNC=" + std::string(which));
  return environment;
}

std::vector<std::string> failing_lock_environment(bool hard_links) {
  std::vector<std::string> environment = preloading(SINGER_FAILING_LOCK_PATH);
  if (!hard_links) environment.push_back("SINGER_TEST_NO_HARD_LINKS=1");
  return environment;
}

std::vector<std::string> command_line(const std::string& program,
                                      const std::vector<std::string>& arguments, bool native) {
  std::vector<std::string> line;
  if (windows_programs() && !native) line.push_back(SINGER_WINE);
  line.push_back(program);
  line.insert(line.end(), arguments.begin(), arguments.end());
  return line;
}

std::vector<std::string> wine_environment() { return {SINGER_WINE_ENVIRONMENT}; }

std::string wine_drive_c() { return std::string(SINGER_WINE_PREFIX) + "/drive_c"; }

std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

std::string as_printed(const std::string& text) {
  if (!windows_programs()) return text;
  std::string lines;
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}

basic_save_turn::basic_save_turn() {
#ifdef SINGER_TEST_SCRATCH
  std::string base = SINGER_TEST_SCRATCH;
#else
  std::string base = "/tmp";
#endif
  mkdir(base.c_str(), 0755);
  fd_ = open((base + "/basic-save.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) ADD_FAILURE() << "cannot lock " << base;
  // Each turn starts with the folder empty, whatever an earlier test (or a
  // run that ended part way) left there.
  remove_tree(BASIC_SAVE_FOLDER);
  mkdir(BASIC_SAVE_FOLDER, 0755);
}

basic_save_turn::~basic_save_turn() {
  if (fd_ >= 0) close(fd_);  // which releases the lock too
}
