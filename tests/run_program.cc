#include "tests/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

extern char** environ;

bool windows_programs() {
  const char* folder = std::getenv("SINGER_WINDOWS_PROGRAMS");
  return folder != nullptr && *folder != '\0';
}

#ifndef SINGER_WINE
#define SINGER_WINE ""
#define SINGER_WINE_PREFIX ""
#endif

std::string wine_drive_c() { return std::string(SINGER_WINE_PREFIX) + "/drive_c"; }

std::string program_path(program_edition e) {
  const char* names[] = {"singer_basic", "singer_dat", "singer_txt"};
  const char* native[] = {SINGER_BASIC_PATH, SINGER_DAT_PATH, SINGER_TXT_PATH};
  int i = static_cast<int>(e);
  if (!windows_programs()) return native[i];
  return std::string(std::getenv("SINGER_WINDOWS_PROGRAMS")) + "/" + names[i] + ".exe";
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

std::string make_scratch_folder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/singer-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  return pattern;
}

std::string file_bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<missing>";
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

program_run run_program(const std::string& program, const std::string& typed,
                        const std::string& folder) {
  std::string io = make_scratch_folder();
  std::string in_path = io + "/typed";
  write_file(in_path, typed);
  program_run run = run_program_on_file(program, in_path, folder);
  unlink(in_path.c_str());
  rmdir(io.c_str());
  return run;
}

program_run run_program_on_file(const std::string& program,
                                const std::string& typed_path,
                                const std::string& folder, std::size_t keep) {
  std::string io = make_scratch_folder();
  std::string out_path = io + "/printed";

  // The programs' own GBK dialogue unless a test names another locale.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) env_strings.push_back(*e);
  env_strings.push_back("LC_ALL=C");
  if (windows_programs()) {
    env_strings.push_back(std::string("WINEPREFIX=") + SINGER_WINE_PREFIX);
    env_strings.push_back("WINEDEBUG=-all");
    env_strings.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
  }
  std::vector<char*> env;
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);

  // A child's peak memory starts from its parent's: bring the test's own
  // peak down to what it holds now.
  if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
  pid_t child = fork();
  if (child == 0) {
    int in = open(typed_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    alarm(60);  // a program that hangs is ended, and the test fails
    std::string wine = SINGER_WINE;
    char* argv[] = {wine.data(), const_cast<char*>(program.c_str()), nullptr};
    char** command = windows_programs() ? argv : argv + 1;
    execve(command[0], command, env.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  program_run run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peak_kb = usage.ru_maxrss;
  std::ifstream printed(out_path, std::ios::binary | std::ios::ate);
  std::size_t size = static_cast<std::size_t>(printed.tellg());
  std::size_t start = keep < size ? size - keep : 0;
  run.output.resize(size - start);
  printed.seekg(static_cast<std::streamoff>(start));
  printed.read(run.output.data(), static_cast<std::streamsize>(run.output.size()));
  unlink(out_path.c_str());
  rmdir(io.c_str());
  return run;
}
