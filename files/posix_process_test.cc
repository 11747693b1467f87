#include "files/posix_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The id is asked for once, and again in a child made by fork, so the
// child takes its own id for its temporary names, not its parent's.
TEST(PosixProcess, AForkedChildAsksWhichProcessItIsAgain) {
  ASSERT_EQ(this_process(), getpid());
  pid_t parent = getpid();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    pid_t asked = this_process();
    _exit(asked == getpid() && asked != parent ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(this_process(), parent);
}

}  // namespace
