#include "files/posix_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/scratch_folder.h"

namespace {

// Another program's lock, held on a file of the test's own.
struct locked_file {
  explicit locked_file(const std::string& path) {
    write_file(path, "roster");
    other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    mine = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(flock(other, LOCK_EX), 0);
  }
  ~locked_file() {
    close(other);
    close(mine);
  }
  int other = -1;
  int mine = -1;
};

// A lock that is never released keeps the wait going only as long as
// asked; one that is let go during the wait is taken.
TEST(PosixLock, AWaitForAnotherProgramsLockEndsInTime) {
  scratch_folder folder;
  locked_file file(folder / "singer.dat");
  EXPECT_EQ(lock_within(file.mine, LOCK_SH, 50), lock_result::timed_out);
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    flock(file.other, LOCK_UN);
  });
  EXPECT_EQ(lock_within(file.mine, LOCK_EX, 10000), lock_result::locked);
  other.join();
}

// A held signal that comes during the wait ends it, and is handed back to
// be raised again, so none is lost, whenever it comes.
TEST(PosixLock, AHeldSignalEndsTheWaitAndIsHandedBack) {
  scratch_folder folder;
  locked_file file(folder / "singer.dat");
  sigset_t held, before;
  sigemptyset(&held);
  sigaddset(&held, SIGHUP);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &held, &before), 0);
  for (int delay_us : {0, 300, 1000, 5000}) {
    pthread_t waiting = pthread_self();
    std::thread sender([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
      pthread_kill(waiting, SIGHUP);
    });
    int caught = 0;
    EXPECT_EQ(lock_within(file.mine, LOCK_SH, 10000, &held, &caught), lock_result::interrupted)
        << delay_us;
    EXPECT_EQ(caught, SIGHUP) << delay_us;
    sender.join();
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace
