// Preloaded into a program under test (LD_PRELOAD) to stand in for a file
// system without locks, as some network file systems are. Every flock
// fails with ENOLCK. When SINGER_TEST_NO_HARD_LINKS is set, no file can be
// given a further name either: every linkat fails with EPERM, as on a file
// system without hard links. The rest of the program runs on the real file
// system.
#include <dlfcn.h>
#include <errno.h>

#include <cstdlib>

extern "C" int flock(int, int) {
  errno = ENOLCK;
  return -1;
}

extern "C" int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
  if (std::getenv("SINGER_TEST_NO_HARD_LINKS") != nullptr) {
    errno = EPERM;
    return -1;
  }
  using call = int (*)(int, const char*, int, const char*, int);
  static call real = reinterpret_cast<call>(dlsym(RTLD_NEXT, "linkat"));
  return real(from_folder, from, to_folder, to, flags);
}
