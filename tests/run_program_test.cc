// Tests of the runner itself. Whatever a program under test does, the test
// that runs it ends, says why, and leaves nothing behind.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/run_program.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Runs a shell that prints for ever, in a scratch folder of its own that is
// gone by the time this returns. Sets `folder_path` to where that folder
// was.
program_run run_endless(std::string& folder_path) {
  scratch_folder folder;
  folder_path = folder.path();
  write_file(folder / "some-file", "bytes");
  run_options options;
  options.folder = folder.path();
  options.output_cap = 1 << 20;
  options.arguments = {"-c", "while :; do echo endless; done"};
  return run_program("/bin/sh", "", options);
}

TEST(Runner, AProgramThatPrintsWithoutEndIsStoppedAtTheCap) {
  if (windows_programs()) GTEST_SKIP() << "runs a POSIX shell";
  std::string left_behind;
  program_run run;
  EXPECT_NONFATAL_FAILURE(run = run_endless(left_behind),
                          "printed more than 1048576 bytes and was stopped");
  EXPECT_TRUE(run.capped);
  EXPECT_EQ(run.status, 128 + 9);
  EXPECT_LE(run.output.size(), (std::size_t{1} << 20) + 65536);
  EXPECT_FALSE(left_behind.empty());
  EXPECT_FALSE(exists(left_behind)) << left_behind << " was left behind";
}

TEST(Runner, WhatIsTypedArrivesWholeAndWhatIsPrintedComesBack) {
  if (windows_programs()) GTEST_SKIP() << "runs a POSIX shell";
  scratch_folder folder;
  run_options options;
  options.folder = folder.path();
  options.arguments = {"-c", "cat; echo oops >&2; exit 3"};
  std::string typed(300000, 'x');  // more than a pipe holds at once
  program_run run = run_program("/bin/sh", typed, options);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.output, typed);
  EXPECT_EQ(run.errors, "oops\n");
}

TEST(Runner, AProgramRunsAsTheUserAndGroupAsked) {
  if (windows_programs()) GTEST_SKIP() << "runs a POSIX shell";
  if (geteuid() != 0) GTEST_SKIP() << "only root may run a program as another user";
  run_options options;
  // A folder that every user can enter, since the build tree may be inside
  // a private one.
  options.folder = "/";
  options.user = 12345;
  options.group = 23456;
  options.arguments = {"-c", "id -u; id -g; id -G"};
  program_run run = run_program("/bin/sh", "", options);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "12345\n23456\n23456\n");
}

// A scratch folder whose process is gone (as a test that ctest ends at its
// timeout leaves it) is removed by the next test process before that
// process makes a folder of its own. This holds in the build tree and in
// /tmp alike. The folders of a process that is still running are left as
// they are.
TEST(Runner, TheScratchFoldersOfAProcessThatIsGoneAreRemovedByTheNextTest) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  std::vector<std::string> left, living;
  for (scratch_place place : {scratch_place::build_tree, scratch_place::shared}) {
    scratch_folder beside(place);
    std::string base = beside.path().substr(0, beside.path().rfind('/'));
    for (pid_t owner : {gone, getpid()}) {
      std::string folder = base + "/singer-test-" + std::to_string(owner) + "-XXXXXX";
      ASSERT_NE(mkdtemp(folder.data()), nullptr) << base;
      write_file(folder + "/a-file", "bytes");
      (owner == gone ? left : living).push_back(folder);
    }
  }
  // The next test process is this binary again, running a test that makes
  // a scratch folder.
  scratch_folder folder;
  run_options options;
  options.folder = folder.path();
  options.native = true;
  options.arguments = {"--gtest_filter=Runner.WhatIsTypedArrivesWholeAndWhatIsPrintedComesBack"};
  options.environment = {"SINGER_WINDOWS_PROGRAMS", "SINGER_TEST_UTF8_TERMINAL"};
  program_run run = run_program("/proc/self/exe", "", options);
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  for (const std::string& path : left) EXPECT_FALSE(exists(path)) << path << " was left behind";
  for (const std::string& path : living) {
    EXPECT_EQ(file_bytes(path + "/a-file"), "bytes") << path;
    remove_tree(path);
  }
}

// The tests that use singer_basic's save folder take turns, and each turn
// starts with the folder empty, whatever a test before left there.
TEST(Runner, EachTurnAtSingerBasicsSaveFolderStartsWithItEmpty) {
  if (windows_programs()) {
    GTEST_SKIP() << "under Wine singer_basic saves in drive C of the Wine prefix, which its "
                    "tests clear of the files they made themselves";
  }
  {
    basic_save_turn turn;
    write_file(basic_save_folder() + "/left-by-an-earlier-test", "bytes");
  }
  basic_save_turn turn;
  EXPECT_EQ(folder_entries(basic_save_folder()), std::set<std::string>{});
}

}  // namespace
