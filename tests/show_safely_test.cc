// singer_show on what no program of today saves or what is no file at
// all: names and ids with control bytes (written by hand, or by an older
// program), pipes and devices.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"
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

// A text roster report's line, the name and id as bytes.
std::string report_line(const std::string& name, const std::string& id, int place) {
  return gbk("姓名:") + name + gbk(" 编号:") + id + gbk(" 名次:") + std::to_string(place) + "\r\n";
}

// An arrow key's ESC [ D typed into a name, a line erased in an id, a
// bell and a DEL: each shown as an escape, never sent to the terminal.
TEST(ShowSafely, ControlBytesInASavedNameOrIdAreShownEscaped) {
  const std::string names[] = {"Bo\x1b[Db", gbk("王") + "\x07"};
  const std::string ids[] = {"\x1b[1A\x1b[2K", "7\x7f"};
  const std::string table =
      "名次  姓名       编号\n"
      "1     Bo\\x1b[Db  \\x1b[1A\\x1b[2K\n"
      "2     王\\x07     7\\x7f\n"
      "共 2 位选手\n";
  const std::string csv = "名次,姓名,编号\r\n1,Bo\\x1b[Db,\\x1b[1A\\x1b[2K\r\n2,王\\x07,7\\x7f\r\n";
  struct {
    const char* file;
    std::string bytes;
  } const files[] = {
      {"singer.dat", roster_record_of_bytes(2, names[1], ids[1]) +
                         roster_record_of_bytes(1, names[0], ids[0])},
      {"singer.txt", report_line(names[1], ids[1], 2) + report_line(names[0], ids[0], 1)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    scratch_folder folder;
    write_file(folder / f.file, f.bytes);
    program_run run = show(folder.path(), {f.file});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(utf8_from_gbk(run.output), as_printed(table));
    EXPECT_TRUE(run.output == gbk(as_printed(table))) << "the GBK bytes differ";
    run = show(folder.path(), {"--csv", f.file});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.output == gbk(csv)) << utf8_from_gbk(run.output);
  }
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
