#include "files/posix_lock.h"

#include <errno.h>
#include <sys/file.h>
#include <time.h>

lock_result lock_within(int fd, int operation, int wait_ms, const sigset_t* held, int* caught) {
  for (int waited = 0;; ++waited) {
    if (::flock(fd, operation | LOCK_NB) == 0) return lock_result::locked;
    if (errno == ENOLCK || errno == EINVAL) return lock_result::unavailable;
    if (errno == EINTR) return lock_result::interrupted;
    if (errno != EWOULDBLOCK) return lock_result::failed;
    if (waited >= wait_ms) return lock_result::timed_out;
    timespec pause{0, 1000000};  // 1 ms
    if (held == nullptr) {
      if (nanosleep(&pause, nullptr) != 0 && errno == EINTR) return lock_result::interrupted;
      continue;
    }
    // The pause is a wait for a held signal. Such a signal cannot be missed
    // between two tries, as a handler run in the meantime could be.
    int signal = sigtimedwait(held, nullptr, &pause);
    if (signal > 0) {
      if (caught != nullptr) *caught = signal;
      return lock_result::interrupted;
    }
  }
}
