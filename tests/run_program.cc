#include "tests/run_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/gbk.h"

extern char** environ;

#ifndef SINGER_WINE
#define SINGER_WINE ""
#define SINGER_WINE_PREFIX ""
#endif

bool windows_programs() {
  const char* folder = std::getenv("SINGER_WINDOWS_PROGRAMS");
  return folder != nullptr && *folder != '\0';
}

std::string wine_drive_c() { return std::string(SINGER_WINE_PREFIX) + "/drive_c"; }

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

namespace {

// `from`'s copy in the shared folder of the run, where every user can
// reach the programs under test and the library preloaded into them.
std::string shared_copy(const std::string& from) {
  static scratch_folder folder(scratch_place::shared);
  static const bool copied = [] {
    bool all = chmod(folder.path().c_str(), 0755) == 0;
    for (std::string each : {program_path(program_edition::basic),
                             program_path(program_edition::dat),
                             program_path(program_edition::txt),
                             std::string(SINGER_FAILING_SYNC_PATH)}) {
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

std::vector<std::string> failing_folder_sync_environment() {
  // A sanitized program wants its runtime loaded first; the preloaded
  // library comes before it, and needs none of its own.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string asan_options = asan == nullptr ? "" : std::string(asan) + ":";
  return {"LD_PRELOAD=" + shared_copy(SINGER_FAILING_SYNC_PATH),
          "SINGER_TEST_FAILING_SYNC=folder",
          "ASAN_OPTIONS=" + asan_options + "verify_asan_link_order=0"};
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
#ifdef BASIC_SAVE_FOLDER
  // Each turn starts with the folder empty, whatever a test before it (or
  // a run ended part way) left there.
  remove_tree(BASIC_SAVE_FOLDER);
  mkdir(BASIC_SAVE_FOLDER, 0755);
#endif
}

basic_save_turn::~basic_save_turn() {
  if (fd_ >= 0) close(fd_);  // and the lock goes with it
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

std::set<std::string> folder_entries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
  }
  return names;
}

// Read under a shared lock, the one a save in place holds while it
// empties and writes the file: without it a read in several calls could
// take the start of one save's roster and the rest of the next one's.
std::string file_bytes(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "<missing>";
  int locked;
  do {
    locked = flock(fd, LOCK_SH);
  } while (locked != 0 && errno == EINTR);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// Scratch folders live in the build tree (or TMPDIR), never beside the
// sources; shared ones in /tmp.
scratch_folder::scratch_folder(scratch_place place) {
#ifdef SINGER_TEST_SCRATCH
  std::string base = SINGER_TEST_SCRATCH;
  mkdir(base.c_str(), 0755);
#else
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
#endif
  if (place == scratch_place::shared) base = "/tmp";
  path_ = base + "/singer-test-XXXXXX";
  if (mkdtemp(path_.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed in " << base;
}

namespace {

int open_up(const char* path, const struct stat* st, int kind, FTW*) {
  if (kind == FTW_D || kind == FTW_DP) chmod(path, (st->st_mode & 07777) | 0700);
  return 0;
}

int remove_entry(const char* path, const struct stat*, int, FTW*) {
  std::remove(path);
  return 0;
}

}  // namespace

void remove_tree(const std::string& path) {
  // Folders a test made unwritable are opened up first.
  nftw(path.c_str(), open_up, 16, FTW_PHYS);
  nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

scratch_folder::~scratch_folder() {
  if (path_.find("XXXXXX") != std::string::npos) return;  // never made
  remove_tree(path_);
}

namespace {

// The name of an environment entry NAME=value (or of a bare NAME).
std::string entry_name(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// `entry` in place of any entry of the same name; a bare NAME only removes.
void set_entry(std::vector<std::string>& env, const std::string& entry) {
  std::string name = entry_name(entry);
  std::erase_if(env, [&](const std::string& e) { return entry_name(e) == name; });
  if (entry.find('=') != std::string::npos) env.push_back(entry);
}

std::vector<std::string> child_environment(const run_options& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  if (!options.locale.empty()) set_entry(env, "LC_ALL=" + options.locale);
  if (windows_programs()) {
    set_entry(env, std::string("WINEPREFIX=") + SINGER_WINE_PREFIX);
    set_entry(env, "WINEDEBUG=-all");
    set_entry(env, "WINEDLLOVERRIDES=mscoree,mshtml=");
  }
  for (const std::string& e : options.environment) set_entry(env, e);
  return env;
}

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// In the child: the limits, the user, the folder, then the program. Never
// returns.
[[noreturn]] void start_child(const std::string& program, const run_options& options,
                              std::vector<std::string>& env_strings) {
  rlimit size{options.file_size_limit, options.file_size_limit};
  setrlimit(RLIMIT_FSIZE, &size);
  if (options.file_size_errors) signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_DFL);
  if (options.signal != 0) {
    // As from the operator's shell, whatever the test's parent left.
    signal(options.signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
  }
  if (options.group >= 0) {
    gid_t also = static_cast<gid_t>(options.also_in);
    if (setgroups(options.also_in >= 0 ? 1 : 0, &also) != 0 ||
        setgid(static_cast<gid_t>(options.group)) != 0) {
      _exit(126);
    }
  }
  if (options.user >= 0 && setuid(static_cast<uid_t>(options.user)) != 0) _exit(126);
  if (chdir(options.folder.c_str()) != 0) _exit(126);
  // On a terminal this makes standard output non-blocking too: the two
  // share the terminal's one open file.
  if (options.nonblocking_input) set_nonblocking(STDIN_FILENO);
  alarm(static_cast<unsigned>(options.timeout_seconds));  // a hang ends the program
  std::vector<std::string> argv_strings;
  if (windows_programs() && !options.native) argv_strings.push_back(SINGER_WINE);
  argv_strings.push_back(program);
  for (const std::string& a : options.arguments) argv_strings.push_back(a);
  std::vector<char*> argv;
  for (std::string& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  execve(argv[0], argv.data(), env.data());
  _exit(127);
}

// Collects what a child prints on one descriptor, keeping the tail.
struct collector {
  int fd = -1;
  std::string* into = nullptr;
  std::size_t keep = std::string::npos;

  // Reads what is there; false once the descriptor has nothing more.
  bool drain(std::size_t& total) {
    char buffer[65536];
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return true;
      if (got <= 0) return false;  // EOF, or EIO once a terminal's program ended
      total += static_cast<std::size_t>(got);
      into->append(buffer, static_cast<std::size_t>(got));
      if (keep != std::string::npos && into->size() > 2 * keep + sizeof buffer) {
        into->erase(0, into->size() - keep);
      }
    }
  }
};

program_run run_once(const std::string& program, const std::string& typed,
                     const run_options& options);
program_run run_again_if_wine_failed(const std::string& program, const std::string& typed,
                                     const run_options& options);

// The run on a UTF-8 terminal of one made for the C locale: what is typed
// goes in in UTF-8, and what is printed comes back in GB18030, so that the
// test's own expectations hold as they are. False, nothing run, when the
// test types bytes that are not text, which a UTF-8 terminal cannot type.
bool run_on_utf8_terminal(const std::string& program, const std::string& typed,
                          const run_options& options, program_run& run) {
  run_options utf8 = options;
  utf8.locale = "C.UTF-8";
  std::string typed_utf8;
  if (!converted_exactly(typed, "UTF-8", "GB18030", typed_utf8)) return false;
  for (typing_turn& turn : utf8.turns) {
    std::string cue, turn_typed;
    if (!converted_exactly(turn.cue, "UTF-8", "GB18030", cue) ||
        !converted_exactly(turn.typed, "UTF-8", "GB18030", turn_typed)) {
      return false;
    }
    turn = {cue, turn_typed};
  }
  run = run_again_if_wine_failed(program, typed_utf8, utf8);
  for (std::string* printed : {&run.output, &run.errors}) {
    // A tail kept may begin inside a character.
    std::size_t start = 0;
    if (options.keep != std::string::npos) {
      while (start < printed->size() && start < 3 &&
             (static_cast<unsigned char>((*printed)[start]) & 0xC0) == 0x80) {
        ++start;
      }
    }
    std::string gb;
    if (!converted_exactly(std::string_view(*printed).substr(start), "GB18030", "UTF-8", gb)) {
      ADD_FAILURE() << program << " printed bytes that are not UTF-8 on a UTF-8 terminal";
    }
    *printed = gb;
  }
  return true;
}

}  // namespace

bool utf8_terminal_run() {
  const char* set = std::getenv("SINGER_TEST_UTF8_TERMINAL");
  return set != nullptr && *set != '\0';
}

program_run run_program(const std::string& program, const std::string& typed,
                        const run_options& options) {
  // The dialogue programs' runs in the C locale are made on a UTF-8
  // terminal instead, where the whole run is asked for so.
  if (utf8_terminal_run() && !windows_programs() && !options.native &&
      options.locale == "C" && options.input_file.empty() && program != show_program_path()) {
    program_run run;
    if (run_on_utf8_terminal(program, typed, options, run)) return run;
    std::fprintf(stderr, "run_program: the test types bytes that are not text, which a "
                         "UTF-8 terminal cannot type: run in the C locale\n");
  }
  return run_again_if_wine_failed(program, typed, options);
}

namespace {

program_run run_again_if_wine_failed(const std::string& program, const std::string& typed,
                                     const run_options& options) {
  program_run run = run_once(program, typed, options);
  // Now and then, under load, Wine ends a Windows program before it has
  // run, with status 1 and not a byte on either stream; the programs
  // themselves never end so. That run is made again, once.
  if (windows_programs() && !options.native && run.status == 1 && run.output.empty() &&
      run.errors.empty() && !run.capped) {
    std::fprintf(stderr, "run_program: %s ended with status 1 and printed nothing; "
                         "run again, as Wine sometimes ends a program before it runs\n",
                 program.c_str());
    run = run_once(program, typed, options);
  }
  return run;
}

program_run run_once(const std::string& program, const std::string& typed,
                     const run_options& options) {
  program_run run;
  if (options.folder.empty()) {
    ADD_FAILURE() << "run_program needs a folder";
    return run;
  }
  signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not end the test
  std::vector<std::string> env = child_environment(options);

  // A child's peak memory starts from its parent's: bring the test's own
  // peak down to what it holds now.
  if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }

  int to_child = -1;   // the child's standard input, or the terminal
  int from_child = -1;  // its standard output, or the terminal
  int errors_from_child = -1;
  pid_t child = -1;
  if (options.terminal) {
    termios raw{};
    cfmakeraw(&raw);
    if (options.line_editing) {
      raw.c_lflag |= ICANON;
      raw.c_cc[VERASE] = 0x7F;
      raw.c_cc[VKILL] = 0x15;
      raw.c_cc[VEOF] = 0x04;
    }
    int master = -1;
    child = forkpty(&master, nullptr, &raw, nullptr);
    if (child == 0) start_child(program, options, env);
    to_child = master;
    from_child = dup(master);
  } else {
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    if ((options.input_file.empty() && pipe(in) != 0) ||
        (options.output_fd < 0 && pipe(out) != 0) || pipe(err) != 0) {
      ADD_FAILURE() << "pipe failed";
      return run;
    }
    child = fork();
    if (child == 0) {
      int stdin_fd = options.input_file.empty() ? in[0] : open(options.input_file.c_str(), O_RDONLY);
      int stdout_fd = options.output_fd >= 0 ? options.output_fd : out[1];
      if (stdin_fd < 0) _exit(126);
      dup2(stdin_fd, 0);
      dup2(stdout_fd, 1);
      dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
        if (fd > 2) close(fd);
      }
      if (options.input_file.empty() && stdin_fd > 2) close(stdin_fd);
      start_child(program, options, env);
    }
    for (int fd : {in[0], out[1], err[1]}) {
      if (fd >= 0) close(fd);
    }
    to_child = in[1];
    from_child = out[0];
    errors_from_child = err[0];
  }
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return run;
  }

  for (int fd : {to_child, from_child, errors_from_child}) {
    if (fd >= 0) set_nonblocking(fd);
  }
  collector out{from_child, &run.output, options.keep};
  collector err{errors_from_child, &run.errors, options.keep};
  std::size_t sent = 0;
  std::size_t printed = 0;
  // How much of what is to send may be sent so far, and how much had been printed
  // when the last line was let go.
  std::string to_send = typed;  // and each turn's typing, once it is due
  std::size_t next_turn = 0;
  std::size_t cue_from = 0;  // where in the output to look for the next cue
  std::size_t released = options.line_by_line ? 0 : typed.size();
  std::size_t printed_at_release = 0;
  bool out_open = from_child >= 0, err_open = errors_from_child >= 0;
  int status = 0;
  rusage usage{};
  bool exited = false;
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::seconds(options.timeout_seconds + 10);
  bool signal_due = options.signal != 0;
  auto signal_at = std::chrono::steady_clock::now() +
                   std::chrono::microseconds(options.signal_after_microseconds);
  for (;;) {
    if (sent == to_send.size() && next_turn < options.turns.size()) {
      const typing_turn& turn = options.turns[next_turn];
      std::size_t cue = run.output.find(turn.cue, cue_from);
      if (cue != std::string::npos) {
        cue_from = cue + turn.cue.size();
        to_send += turn.typed;
        if (!options.line_by_line) released = to_send.size();
        ++next_turn;
      }
    }
    if (!options.terminal && to_child >= 0 && sent == to_send.size() &&
        next_turn == options.turns.size() &&
        (!options.end_as_a_line || printed > printed_at_release)) {
      close(to_child);  // the end of input
      to_child = -1;
    }
    if (sent == released && released < to_send.size() && printed > printed_at_release) {
      std::size_t line_end = to_send.find('\n', released);
      released = line_end == std::string::npos ? to_send.size() : line_end + 1;
      printed_at_release = printed;
    }
    pollfd watched[3];
    nfds_t count = 0;
    bool writing = to_child >= 0 && sent < released;
    if (options.terminal) {
      watched[count++] = {to_child, static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
    } else {
      if (writing) watched[count++] = {to_child, POLLOUT, 0};
      if (out_open) watched[count++] = {from_child, POLLIN, 0};
      if (err_open) watched[count++] = {errors_from_child, POLLIN, 0};
    }
    // Waits 20 ms at most, and no longer than until the signal is due.
    auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(20));
    if (signal_due) {
      auto now = std::chrono::steady_clock::now();
      if (now >= signal_at) {
        kill(child, options.signal);
        signal_due = false;
      } else if (signal_at - now < wait) {
        wait = signal_at - now;
      }
    }
    if (count > 0) {
      timespec timeout{0, static_cast<long>(wait.count())};
      ppoll(watched, count, &timeout, nullptr);
    } else if (signal_due) {
      timespec timeout{0, static_cast<long>(wait.count())};
      nanosleep(&timeout, nullptr);
    }
    if (writing) {
      ssize_t put = write(to_child, to_send.data() + sent, released - sent);
      if (put > 0) sent += static_cast<std::size_t>(put);
      if (put < 0 && errno == EPIPE) {
        close(to_child);  // the program has stopped reading
        to_child = -1;
      }
    }
    if (out_open) out_open = out.drain(printed);
    if (err_open) err_open = err.drain(printed);
    if (printed > options.output_cap) {
      kill(child, SIGKILL);
      run.capped = true;
    }
    if (!exited && wait4(child, &status, WNOHANG, &usage) == child) exited = true;
    // A program's own helpers (Wine's server) may hold its streams open:
    // once it has ended, what it printed is all there.
    if (exited) {
      if (out_open) out.drain(printed);
      if (err_open) err.drain(printed);
      break;
    }
    if (!out_open && !err_open && count == 0 && !signal_due) {
      wait4(child, &status, 0, &usage);
      exited = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) kill(child, SIGKILL);
  }
  for (int fd : {to_child, from_child, errors_from_child}) {
    if (fd >= 0) close(fd);
  }
  if (options.keep != std::string::npos && run.output.size() > options.keep) {
    run.output.erase(0, run.output.size() - options.keep);
  }
  if (run.capped) {
    ADD_FAILURE() << program << " printed more than " << options.output_cap
                  << " bytes and was stopped";
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peak_kb = usage.ru_maxrss;
  return run;
}

}  // namespace
