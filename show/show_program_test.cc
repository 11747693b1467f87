#include "show/show_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakes.h"
#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/transcript.h"

namespace {

// Has to be UTF-8, as the tests compare it with output already converted from GBK.
const std::string usage = show_usage();

// Each Chinese character counts as two columns: the heading 名次 takes 4 and a gap of 2 follows, so
// the "1" below it is padded with 5 spaces to reach column 6. The last column gets no padding.
const std::string dat_table = "名次  姓名  编号\n1     A     1\n共 1 位选手\n";
const std::string txt_table = "名次  姓名  编号\n1     T     2\n共 1 位选手\n";

class ShowProgram : public ::testing::Test {
 protected:
  ShowProgram() {
    // One record of 36 bytes, the size that the damaged-file test builds on.
    files_.files["singer.dat"] = roster_record(1, "A", "1");
    files_.files["singer.txt"] = gbk("姓名:T 编号:2 名次:1\r\n");
  }

  // Runs with `arguments`. Expects `status`, and expects `printed` and
  // `errors` (given in UTF-8) in GBK.
  void expect_run(const std::vector<std::string>& arguments, int status, const std::string& printed,
                  const std::string& errors) {
    memory_sink out, err;
    show_console console{out, err};
    console.version = "1.2.3";
    EXPECT_EQ(show_roster(arguments, console, files_), status);
    EXPECT_EQ(utf8_from_gbk(out.bytes), printed);
    EXPECT_EQ(utf8_from_gbk(err.bytes), errors);
    EXPECT_LE(out.writes, 1);
    EXPECT_EQ(files_.open_files, 0);
  }

  // Kept for the whole test, including its failure settings and list of opened paths; googletest
  // builds a new fixture for the next test.
  memory_file_reader files_;
};

TEST_F(ShowProgram, ReadsSingerDatOrElseSingerTxt) {
  expect_run({}, 0, dat_table, "");
  files_.files.erase("singer.dat");
  expect_run({}, 0, txt_table, "");
  files_.files.erase("singer.txt");
  expect_run({}, 1, "", "singer_show: 当前文件夹中没有 singer.dat，也没有 singer.txt\n");
  // Five openings for three runs: one while singer.dat exists, then two for each run without it.
  // singer.txt is not touched while singer.dat can be opened.
  EXPECT_EQ(files_.opened, (std::vector<std::string>{"singer.dat", "singer.dat", "singer.txt",
                                                     "singer.dat", "singer.txt"}));
}

// Only a missing singer.dat leads on to singer.txt. The text roster is present throughout, so
// treating these failures as "missing" would print its table instead of the error.
TEST_F(ShowProgram, ASingerDatThatCannotBeReadIsNamedNotPassedOver) {
  files_.unopenable_paths.insert("singer.dat");
  expect_run({}, 1, "", "singer_show: 不能打开文件 singer.dat\n");
  files_.unopenable_paths.clear();
  files_.fail_read_at = 0;
  expect_run({"--csv"}, 1, "", "singer_show: 读取文件 singer.dat 失败\n");
}

TEST_F(ShowProgram, ReadsTheFileNamedWhateverItsName) {
  files_.files["results"] = files_.files["singer.txt"];
  files_.files["--csv"] = files_.files["singer.dat"];
  expect_run({"results"}, 0, txt_table, "");
  expect_run({"--csv", "results"}, 0, "名次,姓名,编号\r\n1,T,2\r\n", "");
  expect_run({"results", "--csv"}, 0, "名次,姓名,编号\r\n1,T,2\r\n", "");
  expect_run({"--", "--csv"}, 0, dat_table, "");
  expect_run({"--", "--version"}, 1, "", "singer_show: 文件 --version 不存在\n");
  expect_run({"gone.dat"}, 1, "", "singer_show: 文件 gone.dat 不存在\n");
  files_.files["big"] = std::string(show_file_limit + 1, '\0');
  expect_run({"big"}, 1, "",
             "singer_show: 文件 big 太大（超过 1048576 字节），不是保存的选手名单\n");
}

TEST_F(ShowProgram, HelpGoesToStandardOutputAndAWrongCommandLineIsAnError) {
  expect_run({"--help"}, 0, usage, "");
  expect_run({"--csv", "x", "--help"}, 0, usage, "");
  expect_run({"-c"}, 1, "", "singer_show: 未知的选项 -c\n" + usage);
  // --version works the same way, and the first of the two wins.
  expect_run({"--version"}, 0, "singer_show (singer) 1.2.3\n", "");
  expect_run({"-c", "x", "--version", "--help"}, 0, "singer_show (singer) 1.2.3\n", "");
  expect_run({"--help", "--version"}, 0, usage, "");
  expect_run({"--Version"}, 1, "", "singer_show: 未知的选项 --Version\n" + usage);
  expect_run({"--CSV", "singer.dat"}, 1, "", "singer_show: 未知的选项 --CSV\n" + usage);
  expect_run({"--csv", "a", "b"}, 1, "", "singer_show: 只能读取一个文件\n" + usage);
  expect_run({"singer.dat", "--csv", "singer.dat"}, 1, "",
             "singer_show: 只能读取一个文件\n" + usage);
  EXPECT_TRUE(files_.opened.empty());
}

struct several_files {
  const char* what;
  std::vector<std::string> files;
  int status;
  std::string printed;
  std::string errors;
};

// When several files are named, each is shown under its heading, with a
// blank line between them. A file that cannot be shown is named on
// standard error, and the others are still shown.
TEST_F(ShowProgram, SeveralFilesAreShownEachUnderItsHeading) {
  // Two bytes of text, reported by line number as a text roster would be, not by record length.
  files_.files["bad.dat"] = "x\n";
  files_.unopenable_paths.insert("locked.dat");
  const std::string dat = "== singer.dat ==\n" + dat_table;
  const std::string txt = "== singer.txt ==\n" + txt_table;
  // The blank line goes between tables that are shown, not between files named: a failed file in
  // the middle adds no second blank line, and one at the start leaves none before the first
  // heading.
  const several_files cases[] = {
      {"two", {"singer.dat", "singer.txt"}, 0, dat + "\n" + txt, ""},
      {"the same twice", {"singer.txt", "singer.txt"}, 0, txt + "\n" + txt, ""},
      {"one missing between",
       {"singer.dat", "gone.dat", "singer.txt"},
       1,
       dat + "\n" + txt,
       "singer_show: 文件 gone.dat 不存在\n"},
      {"one damaged first",
       {"bad.dat", "singer.txt"},
       1,
       txt,
       "singer_show: 文件 bad.dat 已损坏：第 1 行不是“姓名:<姓名> 编号:<编号> "
       "名次:<名次>”的格式\n"},
      {"none that can be shown",
       {"locked.dat", "gone.dat"},
       1,
       "",
       "singer_show: 不能打开文件 locked.dat\nsinger_show: 文件 gone.dat 不存在\n"},
  };
  for (const several_files& c : cases) {
    SCOPED_TRACE(c.what);
    expect_run(c.files, c.status, c.printed, c.errors);
  }
}

TEST_F(ShowProgram, ADamagedFileIsNamedAndNothingIsPrinted) {
  // The first 36 bytes are still a whole, good record, yet the one extra byte makes 37 and nothing
  // of the roster may be shown.
  files_.files["singer.dat"] += "x";
  expect_run({}, 1, "",
             "singer_show: 文件 singer.dat 已损坏：长度为 37 字节，不是 36 字节记录的整数倍\n");
}

TEST_F(ShowProgram, FileNamesArePrintedAsTheConsoleWantsThem) {
  memory_sink out, err;
  show_console console{out, err};
  console.printable = [](std::string_view name) { return "<" + std::string(name) + ">"; };
  EXPECT_EQ(show_roster({"nowhere"}, console, files_), 1);
  EXPECT_EQ(utf8_from_gbk(err.bytes), "singer_show: 文件 <nowhere> 不存在\n");
}

TEST_F(ShowProgram, AFailedWriteIsAnError) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--help"},
        std::vector<std::string>{"--version"}}) {
    memory_sink out, err;
    out.fail = true;
    show_console console{out, err};
    EXPECT_EQ(show_roster(arguments, console, files_), 1) << arguments.size();
    EXPECT_EQ(utf8_from_gbk(err.bytes), "singer_show: 写入标准输出失败\n") << arguments.size();
  }
  memory_sink out, err;
  out.fail = true;
  show_console console{out, err};
  EXPECT_EQ(show_roster({"gone", "singer.dat"}, console, files_), 1);
  EXPECT_EQ(utf8_from_gbk(err.bytes),
            "singer_show: 文件 gone 不存在\nsinger_show: 写入标准输出失败\n");
}

// A file name or option that holds control bytes is named with them
// escaped, as names in the table are, so the message cannot steer the
// terminal.
TEST_F(ShowProgram, ControlBytesInMessagesAreEscaped) {
  expect_run({"\x1b[2J\x1b[Hx.dat"}, 1, "", "singer_show: 文件 \\x1b[2J\\x1b[Hx.dat 不存在\n");
  // A single zero byte is measured against the 36-byte record, so this message comes from the
  // damage report and not from a failed open, and must escape the name as well.
  files_.files["a\x07.dat"] = std::string(1, '\0');
  expect_run({"a\x07.dat"}, 1, "",
             "singer_show: 文件 a\\x07.dat 已损坏：长度为 1 字节，不是 36 字节记录的整数倍\n");
  expect_run({"--\x1b]0;x\x07"}, 1, "", "singer_show: 未知的选项 --\\x1b]0;x\\x07\n" + usage);
  memory_sink out, err;
  show_console console{out, err};
  console.printable = [](std::string_view name) { return "<" + std::string(name) + ">"; };
  EXPECT_EQ(show_roster({"\x7f"}, console, files_), 1);
  EXPECT_EQ(utf8_from_gbk(err.bytes), "singer_show: 文件 <\\x7f> 不存在\n");
}

}  // namespace
