// singer_show on what is no file at all: pipes and devices.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

program_run show(const std::string& folder, const std::vector<std::string>& arguments) {
  run_options options;
  options.folder = folder;
  options.arguments = arguments;
  options.timeout_seconds = 10;  // what waits for a pipe's writer ends here
  return run_program(show_program_path(), "", options);
}

// A pipe with no program writing it, a device: refused at once, as a file
// that cannot be read, never waited on or read without end.
TEST(ShowSafely, APipeOrADeviceIsRefusedWithoutWaiting) {
  if (windows_programs()) GTEST_SKIP() << "Wine shows POSIX pipes and devices as it will";
  scratch_folder folder;
  ASSERT_EQ(mkfifo((folder / "singer.dat").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder / "zero.dat").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", (folder / "null.dat").c_str()), 0);
  struct {
    std::vector<std::string> arguments;
    std::string named;
  } const cases[] = {
      {{}, "singer.dat"},
      {{"singer.dat"}, "singer.dat"},
      {{"--csv", "zero.dat"}, "zero.dat"},
      {{"null.dat"}, "null.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    program_run run = show(folder.path(), c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(utf8_from_gbk(run.errors), "singer_show: 不能打开文件 " + c.named + "\n");
  }
}

}  // namespace
