// Preloaded into a program under test (LD_PRELOAD) to make its syncs fail
// with EIO, as a failing disk's would. When SINGER_TEST_FAILING_SYNC is
// set to "folder", the fsync of a folder and every syncfs fail. When it is
// set to "file", the fsync of a plain file fails. The rest of the program
// runs on the real file system.
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool syncs_fail(const char* what) {
  const char* which = std::getenv("SINGER_TEST_FAILING_SYNC");
  return which != nullptr && std::strcmp(which, what) == 0;
}

bool folder_syncs_fail() { return syncs_fail("folder"); }

}  // namespace

extern "C" int fsync(int fd) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && ((folder_syncs_fail() && S_ISDIR(st.st_mode)) ||
                                (syncs_fail("file") && S_ISREG(st.st_mode)))) {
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
