// Preloaded into a program under test (LD_PRELOAD) to make its syncs
// fail as a failing disk's would, with EIO: with SINGER_TEST_FAILING_SYNC
// set to "folder", the fsync of a folder and every syncfs; the rest of the
// program runs on the real file system.
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool folder_syncs_fail() {
  const char* which = std::getenv("SINGER_TEST_FAILING_SYNC");
  return which != nullptr && std::strcmp(which, "folder") == 0;
}

}  // namespace

extern "C" int fsync(int fd) {
  struct stat st;
  if (folder_syncs_fail() && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EIO;
    return -1;
  }
  using call = int (*)(int);
  static call real = reinterpret_cast<call>(dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

extern "C" int syncfs(int fd) {
  if (folder_syncs_fail()) {
    errno = EIO;
    return -1;
  }
  using call = int (*)(int);
  static call real = reinterpret_cast<call>(dlsym(RTLD_NEXT, "syncfs"));
  return real(fd);
}
