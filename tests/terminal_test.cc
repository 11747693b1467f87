// The programs on a real pseudo-terminal, in a UTF-8 locale and in the C
// locale: what the operator sees and types is in the terminal's encoding,
// while the roster and the saved files stay GBK.

#include <gtest/gtest.h>

#include <string>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

// Pseudo-terminals are POSIX's; the Windows build is tested on redirected
// streams only.
class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (windows_programs()) GTEST_SKIP() << "no pseudo-terminal for Windows programs";
  }
};

// Runs `program` in `folder` on a new pseudo-terminal in raw mode (no echo,
// no line-end translation), under `locale`, typing `typed`.
program_run run_on_terminal(const std::string& program, const std::string& typed,
                            const std::string& folder, const char* locale) {
  run_options options;
  options.folder = folder;
  options.terminal = true;
  options.locale = locale;
  return run_program(program, typed, options);
}

// A contest typed in Chinese: a ten-character name is refused, a
// nine-character one taken.
const std::string typed =
    "1 2 一二三四五六七八九十 一二三四五六七八九 张三 001 002\n2\n" +
    repeat("8 ", 10) + repeat("9 ", 9) + "9\n3\n4 张三\n6\n7";

std::string printed(program_edition e, const std::string& saved_lines) {
  std::string p = prompt(e);
  return opening(e) + p + "请输入选手的个数（少于100）请输入选手的姓名\n " +
         "姓名不能超过19个字节，请重新输入\n请输入选手编号\n" + p + p +
         judges(1) + judges(2) + "\n\n\n" + p + p +
         "第1个选手的平均的分是           8.00\n"
         "第2个选手的平均的分是           9.00\n\n\n\n"
         "张三是第1 得分为           9.00\n\n\n\n"
         "一二三四五六七八九是第2 得分为           8.00\n\n\n\n" +
         p + p + "请输入你要查询的选手的姓名\n" +
         (e == program_edition::txt ? "这位选手的分数是9.000000\n"
                                    : "这位选手的分数是           9.00\n") +
         "这位选手的编号是002\n这位选手的名次是1\n" + p + p + " 保存成功\n\n\n" +
         saved_lines + p + p;
}

const std::string report_lines =
    "姓名:一二三四五六七八九 编号:001 名次:2\n姓名:张三 编号:002 名次:1\n";

TEST_F(Terminal, AUtf8TerminalShowsAndTakesUtf8AndTheFilesStayGbk) {
  scratch_folder folder;
  program_run dat = run_on_terminal(program_path(program_edition::dat), typed, folder.path(), "C.UTF-8");
  EXPECT_EQ(dat.status, 0);
  EXPECT_EQ(dat.output, printed(program_edition::dat, ""));
  EXPECT_EQ(file_bytes(folder / "singer.dat"),
            roster_record(2, "一二三四五六七八九", "001") + roster_record(1, "张三", "002"));

  program_run txt = run_on_terminal(program_path(program_edition::txt), typed, folder.path(), "C.UTF-8");
  EXPECT_EQ(txt.status, 0);
  EXPECT_EQ(txt.output, printed(program_edition::txt, report_lines));
  EXPECT_EQ(file_bytes(folder / "singer.txt"),
            gbk("姓名:一二三四五六七八九 编号:001 名次:2\r\n"
                "姓名:张三 编号:002 名次:1\r\n"));
}

TEST_F(Terminal, TheCLocaleGetsTheRawGbkBytes) {
  scratch_folder folder;
  program_run txt = run_on_terminal(program_path(program_edition::txt), gbk(typed), folder.path(), "C");
  EXPECT_EQ(txt.status, 0);
  EXPECT_EQ(txt.output, gbk(printed(program_edition::txt, report_lines)));
  EXPECT_EQ(file_bytes(folder / "singer.txt"),
            gbk("姓名:一二三四五六七八九 编号:001 名次:2\r\n"
                "姓名:张三 编号:002 名次:1\r\n"));
}

TEST_F(Terminal, InvalidUtf8TypedAsANameIsTakenAsQuestionMarks) {
  scratch_folder folder;
  program_run run = run_on_terminal(
      program_path(program_edition::dat), "1 2 \xFF\xFE\xE5 张三 1 2\n4 ???\n4 张三\n7", folder.path(), "C.UTF-8");
  EXPECT_EQ(run.status, 0);
  std::string p = prompt(program_edition::dat);
  std::string answer = "这位选手的分数是           0.00\n这位选手的编号是";
  EXPECT_EQ(run.output,
            opening(program_edition::dat) + p +
                "请输入选手的个数（少于100）请输入选手的姓名\n 请输入选手编号\n" + p + p +
                "请输入你要查询的选手的姓名\n" + answer + "1\n这位选手的名次是0\n" + p +
                p + "请输入你要查询的选手的姓名\n" + answer + "2\n这位选手的名次是0\n" +
                p + p);
}

}  // namespace
