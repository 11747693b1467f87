// Runs a program once, with the named files as its standard input and
// output, and prints on standard output the wall time from its start to its
// end, in seconds. It exits with the program's status:
//   wall_time STDIN STDOUT PROGRAM [ARGS...]
// The files are opened before the clock starts, and the program is started
// with posix_spawn from this small process. That way the figure is the
// program's own start, run and exit, the same for every program timed, and
// does not include the benchmark's (Python's) way of starting processes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include "bench/seconds_now.h"

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: wall_time STDIN STDOUT PROGRAM [ARGS...]\n");
    return 2;
  }
  int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) {
    std::perror("wall_time");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);

  double start = seconds_now();
  pid_t child = 0;
  int spawned = posix_spawnp(&child, argv[3], &actions, nullptr, argv + 3, environ);
  if (spawned != 0) {
    std::fprintf(stderr, "wall_time: cannot start %s: %s\n", argv[3], std::strerror(spawned));
    return 2;
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0) return 2;
  double elapsed = seconds_now() - start;

  std::printf("%.9f\n", elapsed);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
