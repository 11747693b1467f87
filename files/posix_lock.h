// Waits a bounded time for another program's lock on a file, on POSIX
// systems. A lock that is never released (one held by a stopped program, or
// another user's) can keep a save or a reader waiting only so long.
#ifndef FILES_POSIX_LOCK_H
#define FILES_POSIX_LOCK_H

#include <signal.h>

// The longest time a save or a reader waits for another program's lock. It
// is far longer than any save of a roster holds a lock.
constexpr int lock_wait_ms = 10000;

enum class lock_result {
  locked,
  timed_out,    // another program held its lock all the while
  unavailable,  // the file system has no locks (some network ones)
  interrupted,  // a signal was caught during the wait
  failed,
};

// Takes the flock `operation` (LOCK_SH or LOCK_EX) on the open file `fd`,
// waiting up to `wait_ms` milliseconds. Where `held` is not null, the
// signals in it are blocked, and one that comes during the wait ends it.
// That signal is taken, and its number is put in `caught` for the caller to
// raise again, so that it acts as it would have once the signals are let
// through.
lock_result lock_within(int fd, int operation, int wait_ms, const sigset_t* held = nullptr,
                        int* caught = nullptr);

#endif  // FILES_POSIX_LOCK_H
