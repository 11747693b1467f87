#include "tests/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

#include "tests/program_paths.h"

extern char** environ;

namespace {

// The name of an environment entry NAME=value (or of a bare NAME).
std::string entry_name(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Puts `entry` in place of any entry of the same name. A bare NAME only
// removes the entries of that name.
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
    for (const std::string& e : wine_environment()) set_entry(env, e);
    // Wine gives a program its temporary folder the Windows way (TMP and
    // TEMP), and Debian 13's Wine aborts any program when TMPDIR is set.
    set_entry(env, "TMPDIR");
  }
  for (const std::string& e : options.environment) set_entry(env, e);
  return env;
}

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Runs in the child. Sets the limits, the user and the folder, then becomes
// the program. Never returns.
[[noreturn]] void become_program(const std::string& program, const run_options& options,
                                 std::vector<std::string>& env_strings) {
  rlimit size{options.file_size_limit, options.file_size_limit};
  setrlimit(RLIMIT_FSIZE, &size);
  // A program that SIGQUIT ends leaves no core file in its folder.
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (options.file_size_errors) signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_DFL);
  if (options.signal != 0) {
    // The signal gets its default action and no signal is blocked, as when
    // started from the operator's shell, whatever the test's parent left.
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
  // On a terminal this makes standard output non-blocking too, because the
  // two share the terminal's one open file.
  if (options.nonblocking_input) set_nonblocking(STDIN_FILENO);
  alarm(static_cast<unsigned>(options.timeout_seconds));  // a hang ends the program
  std::vector<std::string> argv_strings = command_line(program, options.arguments, options.native);
  std::vector<char*> argv;
  for (std::string& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  execve(argv[0], argv.data(), env.data());
  _exit(127);
}

// Starts the child with standard input and output (and standard error with
// them) on one pseudo-terminal, whose lines are edited if the options ask.
child_process start_on_terminal(const std::string& program, const run_options& options,
                                std::vector<std::string>& env) {
  termios raw{};
  cfmakeraw(&raw);
  if (options.line_editing) {
    // Ctrl+C sends SIGINT, as at an operator's terminal. No other key
    // sends a signal.
    raw.c_lflag |= ICANON | ISIG;
    raw.c_cc[VINTR] = 0x03;
    raw.c_cc[VERASE] = 0x7F;
    raw.c_cc[VKILL] = 0x15;
    raw.c_cc[VEOF] = 0x04;
  }
  child_process child;
  int master = -1;
  child.pid = forkpty(&master, nullptr, &raw, nullptr);
  if (child.pid == 0) become_program(program, options, env);
  if (child.pid < 0) ADD_FAILURE() << "fork failed";
  child.to = master;
  child.from = dup(master);
  return child;
}

// Starts the child with each standard stream on a pipe of its own. When the
// options name an input file or an output descriptor, standard input comes
// from that file and standard output goes to that descriptor instead.
child_process start_on_pipes(const std::string& program, const run_options& options,
                             std::vector<std::string>& env) {
  child_process child;
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  if ((options.input_file.empty() && pipe(in) != 0) || (options.output_fd < 0 && pipe(out) != 0) ||
      pipe(err) != 0) {
    ADD_FAILURE() << "pipe failed";
    return child;
  }
  child.pid = fork();
  if (child.pid == 0) {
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
    become_program(program, options, env);
  }
  for (int fd : {in[0], out[1], err[1]}) {
    if (fd >= 0) close(fd);
  }
  child.to = in[1];
  child.from = out[0];
  child.errors = err[0];
  if (child.pid < 0) ADD_FAILURE() << "fork failed";
  return child;
}

}  // namespace

child_process start_child(const std::string& program, const run_options& options) {
  std::vector<std::string> env = child_environment(options);
  child_process child = options.terminal ? start_on_terminal(program, options, env)
                                         : start_on_pipes(program, options, env);
  if (child.pid < 0) {
    close_streams(child);
    return child;
  }
  for (int fd : {child.to, child.from, child.errors}) {
    if (fd >= 0) set_nonblocking(fd);
  }
  return child;
}

void close_input(child_process& child) {
  close(child.to);
  child.to = -1;
}

void close_streams(child_process& child) {
  for (int* fd : {&child.to, &child.from, &child.errors}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}
