// Tests of singer_show run as the operator runs it: on the files that the
// built programs save, on damaged files, and on a UTF-8 terminal. What it
// prints is compared byte for byte.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

program_run show(const std::string& folder, const std::vector<std::string>& arguments = {}) {
  run_options options;
  options.folder = folder;
  options.arguments = arguments;
  return run_program(show_program_path(), "", options);
}

// Expects singer_show, run in `folder`, to print `printed` in GBK, with
// status 0 and no errors. `printed` is given in UTF-8, with each line feed
// as the platform prints it.
void expect_shown(const std::string& folder, const std::vector<std::string>& arguments,
                  const std::string& printed) {
  program_run run = show(folder, arguments);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(utf8_from_gbk(run.output), printed);
  EXPECT_TRUE(run.output == gbk(printed)) << "the GBK bytes differ";
  EXPECT_EQ(run.errors, "");
}

// Three singers are entered. Alice and A,"B tie for first place, and 张三 is
// third.
const std::string entered = "1 3 Alice 张三 A,\"B 001 002 003\n2\n" + repeat("9 ", 10) +
                            repeat("8 ", 10) + repeat("9 ", 10) + "\n3\n";
// Then 王五 is appended, and stays unplaced until the next ranking.
const std::string appended = "5 1 王五 004 9.5\n";

const std::string ranked_table =
    "名次  姓名   编号\n"
    "1     Alice  001\n"
    "1     A,\"B   003\n"
    "3     张三   002\n"
    "共 3 位选手\n";
const std::string ranked_csv =
    "名次,姓名,编号\r\n1,Alice,001\r\n1,\"A,\"\"B\",003\r\n3,张三,002\r\n";
const std::string appended_table =
    "名次    姓名   编号\n"
    "1       Alice  001\n"
    "1       A,\"B   003\n"
    "3       张三   002\n"
    "未排名  王五   004\n"
    "共 4 位选手\n";
const std::string appended_csv = ranked_csv + "未排名,王五,004\r\n";

TEST(Show, ReadsBackWhatSingerDatAndSingerTxtSaved) {
  for (pe e : {pe::dat, pe::txt}) {
    SCOPED_TRACE(e == pe::dat ? "singer_dat" : "singer_txt");
    scratch_folder folder;
    program_run saving =
        run_program(program_path(e), gbk(entered + appended + "6\n7\n"), folder.path());
    ASSERT_EQ(saving.status, 0);
    std::string file = e == pe::dat ? "singer.dat" : "singer.txt";
    expect_shown(folder.path(), {}, as_printed(appended_table));
    expect_shown(folder.path(), {file}, as_printed(appended_table));
    expect_shown(folder.path(), {"--csv"}, appended_csv);
  }
}

TEST(Show, ReadsBackWhatSingerBasicSaved) {
  std::string save_folder = basic_save_folder();
  std::string program = basic_save_program();
  basic_save_turn turn;
  mkdir(save_folder.c_str(), 0755);
  scratch_folder cwd;
  ASSERT_EQ(run_program(program, gbk(entered + "5\n6\n"), cwd.path()).status, 0);
  expect_shown(save_folder, {}, as_printed(ranked_table));
  expect_shown(save_folder, {"--csv", "singer.dat"}, ranked_csv);
  unlink((save_folder + "/singer.dat").c_str());
  unlink((save_folder + "/singer.dat.bak").c_str());
}

TEST(Show, AFileSavedBeforeRankingListsEverySingerUnplacedInFileOrder) {
  for (pe e : {pe::dat, pe::txt}) {
    scratch_folder folder;
    run_program(program_path(e), gbk("1 3 Carol 张三 Bob 1 2 3\n6\n7\n"), folder.path());
    expect_shown(folder.path(), {},
                 as_printed("名次    姓名   编号\n"
                            "未排名  Carol  1\n"
                            "未排名  张三   2\n"
                            "未排名  Bob    3\n"
                            "共 3 位选手\n"));
    expect_shown(folder.path(), {"--csv"},
                 "名次,姓名,编号\r\n未排名,Carol,1\r\n未排名,张三,2\r\n未排名,Bob,3\r\n");
  }
}

// A save writes the places from the last ranking. After seven singers were
// placed, a batch of one appended in place of the four appended before
// leaves places up to 7 in a file of four singers. These places are shown
// as saved, and are not taken for damage.
TEST(Show, PlacesFromARankingOfMoreSingersThanTheFileHoldsAreShownAsSaved) {
  for (pe e : {pe::dat, pe::txt}) {
    scratch_folder folder;
    ASSERT_EQ(run_program(program_path(e),
                          gbk("1 3 a b c 1 2 3\n2\n" + repeat("1 ", 10) + repeat("2 ", 10) +
                              repeat("3 ", 10) + "\n5 4 d e f g 4 5 6 7 9 9 9 9\n3\n" +
                              "5 1 h 8 9\n6\n7\n"),
                          folder.path())
                  .status,
              0);
    // h, appended into the slot that d held, has no place until a ranking.
    expect_shown(folder.path(), {},
                 as_printed("名次    姓名  编号\n"
                            "5       c     3\n"
                            "6       b     2\n"
                            "7       a     1\n"
                            "未排名  h     8\n"
                            "共 4 位选手\n"));
    expect_shown(folder.path(), {"--csv"},
                 "名次,姓名,编号\r\n5,c,3\r\n6,b,2\r\n7,a,1\r\n未排名,h,8\r\n");
  }
}

TEST(Show, AnEmptyFileIsARosterOfNoSingers) {
  for (const char* name : {"singer.dat", "singer.txt"}) {
    scratch_folder folder;
    write_file(folder / name, "");
    expect_shown(folder.path(), {}, as_printed("名次  姓名  编号\n共 0 位选手\n"));
    expect_shown(folder.path(), {"--csv"}, "名次,姓名,编号\r\n");
  }
}

TEST(Show, ColumnsLineUpWithChineseAndAsciiNamesMixed) {
  scratch_folder folder;
  write_file(folder / "singer.dat",
             roster_record(2, "Li四", "7") + roster_record(1, "一二三四五六七八九", "12345678901") +
                 roster_record(3, "Bob", "") + roster_record(2, "欧阳Nana", "88"));
  expect_shown(folder.path(), {},
               as_printed("名次  姓名                编号\n"
                          "1     一二三四五六七八九  12345678901\n"
                          "2     Li四                7\n"
                          "2     欧阳Nana            88\n"
                          "3     Bob                 \n"
                          "共 4 位选手\n"));
}

struct damaged {
  const char* what;
  std::string bytes;    // written to bad.dat, or none when bad.dat is a folder
  std::string message;  // UTF-8, after "singer_show: "
};

TEST(Show, ADamagedFileIsNamedOnStandardErrorWithStatusOne) {
  std::string good = roster_record(1, "Alice", "001");
  std::string no_nul_name = good;
  no_nul_name.replace(4, 20, std::string(20, 'A'));
  std::string no_nul_id = good;
  no_nul_id.replace(24, 12, std::string(12, '1'));
  std::string line = gbk("姓名:Alice 编号:001 名次:1\r\n");
  const damaged cases[] = {
      {"a folder", "", "不能打开文件 bad.dat"},
      {"a size of 37", good + "x", "文件 bad.dat 已损坏：长度为 37 字节，不是 36 字节记录的整数倍"},
      {"a text that is no report", "Name: Alice\n",
       "文件 bad.dat 已损坏：第 1 行不是“姓名:<姓名> 编号:<编号> 名次:<名次>”的格式"},
      {"a name without its NUL", good + no_nul_name,
       "文件 bad.dat 已损坏：第 2 条记录的姓名字段中没有结束符 NUL"},
      {"an id without its NUL", no_nul_id,
       "文件 bad.dat 已损坏：第 1 条记录的编号字段中没有结束符 NUL"},
      {"a negative place", roster_record(-1, "Alice", "001"),
       "文件 bad.dat 已损坏：第 1 条记录的名次 -1 是负数"},
      {"a place past any roster", good + roster_record(100, "Bob", "002"),
       "文件 bad.dat 已损坏：第 2 条记录的名次 100 大于一份名单最多的 99 位选手"},
      {"a name with a blank", good + roster_record(2, "A B", "002"),
       "文件 bad.dat 已损坏：第 2 条记录的姓名含有空白字符"},
      {"a line misshapen", line + gbk("姓名:Bob 编号:002 名次:二\r\n"),
       "文件 bad.dat 已损坏：第 2 行不是“姓名:<姓名> 编号:<编号> 名次:<名次>”的格式"},
      {"a last line without its line end", line + gbk("姓名:Bob 编号:002 名次:1"),
       "文件 bad.dat 已损坏：第 2 行不完整：行尾没有换行，文件的后面可能缺了一部分"},
      {"UTF-8, then GBK", "姓名:Alice 编号:001 名次:1\n" + gbk("姓名:张三 编号:002 名次:1\n"),
       "文件 bad.dat 已损坏：第 2 行有无法识别的字符（这个文件以 UTF-8 "
       "编码的“姓名:”开头，这一行却不是 UTF-8）"},
      {"a name too long", gbk("姓名:一二三四五六七八九十 编号:002 名次:1\r\n"),
       "文件 bad.dat 已损坏：第 1 行的姓名超过 19 个字节（约 9 个汉字）"},
      {"an id too long", gbk("姓名:Bob 编号:123456789012 名次:1\r\n"),
       "文件 bad.dat 已损坏：第 1 行的编号超过 11 个字节（11 个字母或数字）"},
      {"a place past any roster in a report", gbk("姓名:Bob 编号:002 名次:100\r\n"),
       "文件 bad.dat 已损坏：第 1 行的名次 100 大于一份名单最多的 99 位选手"},
  };
  for (const damaged& c : cases) {
    SCOPED_TRACE(c.what);
    scratch_folder folder;
    if (std::string(c.what) == "a folder") {
      ASSERT_EQ(mkdir((folder / "bad.dat").c_str(), 0755), 0);
    } else {
      write_file(folder / "bad.dat", c.bytes);
    }
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"bad.dat"}, std::vector<std::string>{"--csv", "bad.dat"}}) {
      program_run run = show(folder.path(), arguments);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, "");
      EXPECT_EQ(utf8_from_gbk(run.errors), as_printed("singer_show: " + c.message + "\n"));
    }
  }
}

// Users may give singer.txt in other forms: converted to UTF-8 as the
// README says (iconv -f GB18030 -t UTF-8), with a byte-order mark as an
// editor may save it, or with its lines ending in a line feed alone (after
// editing on Linux). Each form shows as the saved file does.
TEST(Show, AReportConvertedToUtf8OrWithLineFeedsAloneShowsAsSaved) {
  scratch_folder folder;
  ASSERT_EQ(
      run_program(program_path(pe::txt), gbk(entered + appended + "6\n7\n"), folder.path()).status,
      0);
  std::string saved = file_bytes(folder / "singer.txt");
  auto without_cr = [](std::string text) {
    std::erase(text, '\r');
    return text;
  };
  std::string utf8 = utf8_from_gb18030(saved);
  const std::pair<const char*, std::string> reports[] = {
      {"UTF-8", utf8},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
      {"UTF-8, LF", without_cr(utf8)},
      {"GBK, LF", without_cr(saved)},
  };
  for (const auto& [what, bytes] : reports) {
    SCOPED_TRACE(what);
    write_file(folder / "report.txt", bytes);
    expect_shown(folder.path(), {"report.txt"}, as_printed(appended_table));
    expect_shown(folder.path(), {"--csv", "report.txt"}, appended_csv);
  }
}

TEST(Show, WithoutAFileItSaysThatNeitherIsThere) {
  scratch_folder folder;
  program_run run = show(folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(utf8_from_gbk(run.errors),
            as_printed("singer_show: 当前文件夹中没有 singer.dat，也没有 singer.txt\n"));
  run = show(folder.path(), {"gone.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(utf8_from_gbk(run.errors), as_printed("singer_show: 文件 gone.txt 不存在\n"));
}

const std::string usage = show_usage();

TEST(Show, HelpPrintsTheUsageAndAnUnknownOptionIsAnError) {
  scratch_folder folder;
  expect_shown(folder.path(), {"--help"}, as_printed(usage));
  program_run run = show(folder.path(), {"--tsv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(utf8_from_gbk(run.errors), as_printed("singer_show: 未知的选项 --tsv\n" + usage));
}

// A singer.dat named by its full path, as singer_basic's file is (here
// singer_dat saves it), and singer_txt's file in singer_show's own folder
// are each shown under a heading. A file that is not there or is damaged is
// named on standard error, and the others are still shown, with status 1.
// With --csv, which is meant for scripts, only one file may be given.
TEST(Show, SeveralFilesAreShownEachUnderItsHeading) {
  scratch_folder saved, cwd;
  ASSERT_EQ(run_program(program_path(pe::dat), gbk(entered + "6\n7\n"), saved.path()).status, 0);
  ASSERT_EQ(
      run_program(program_path(pe::txt), gbk(entered + appended + "6\n7\n"), cwd.path()).status, 0);
  write_file(cwd / "bad.dat", roster_record(1, "Alice", "001") + "x");
  std::string dat = saved / "singer.dat";
  expect_shown(
      cwd.path(), {dat, "singer.txt"},
      as_printed("== " + dat + " ==\n" + ranked_table + "\n== singer.txt ==\n" + appended_table));

  program_run run = show(cwd.path(), {"gone.dat", dat, "bad.dat", "singer.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(utf8_from_gbk(run.output), as_printed("== " + dat + " ==\n" + ranked_table +
                                                  "\n== singer.txt ==\n" + appended_table));
  EXPECT_EQ(
      utf8_from_gbk(run.errors),
      as_printed("singer_show: 文件 gone.dat 不存在\n"
                 "singer_show: 文件 bad.dat 已损坏：长度为 37 字节，不是 36 字节记录的整数倍\n"));

  run = show(cwd.path(), {"--csv", dat, "singer.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(utf8_from_gbk(run.errors), as_printed("singer_show: 只能读取一个文件\n" + usage));
}

// On a UTF-8 terminal the table, the CSV and the messages are in UTF-8,
// and a file name given in UTF-8 is taken and named in UTF-8 too.
TEST(Show, AUtf8TerminalGetsUtf8) {
  if (windows_programs()) GTEST_SKIP() << "no pseudo-terminal for Windows programs";
  scratch_folder folder;
  run_program(program_path(pe::txt), gbk(entered + appended + "6\n7\n"), folder.path());
  ASSERT_EQ(rename((folder / "singer.txt").c_str(), (folder / "决赛.txt").c_str()), 0);
  run_options options;
  options.folder = folder.path();
  options.terminal = true;
  options.locale = "C.UTF-8";
  options.arguments = {"决赛.txt"};
  program_run run = run_program(show_program_path(), "", options);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, appended_table);
  options.arguments = {"--csv", "决赛.txt"};
  run = run_program(show_program_path(), "", options);
  EXPECT_EQ(run.output, appended_csv);
  options.arguments = {"初赛.txt"};
  run = run_program(show_program_path(), "", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "singer_show: 文件 初赛.txt 不存在\n");
}

}  // namespace

namespace {

// In GB18030, ·, ë and ǚ are two or four bytes each, but on a UTF-8
// terminal each is one column wide. A Chinese character is two columns wide
// there too.
void write_names_of_mixed_widths(const std::string& path) {
  write_file(path, roster_record_of_bytes(1, gb18030("约翰·史密斯"), "001") +
                       roster_record_of_bytes(2, gb18030("Zoë"), "002") +
                       roster_record_of_bytes(3, gb18030("Lǚ_Bin"), "003") +
                       roster_record_of_bytes(4, gb18030("张三"), "004"));
}

TEST(Show, OnAUtf8TerminalColumnsLineUpAsTheTerminalShowsThem) {
  if (windows_programs()) {
    GTEST_SKIP() << "a Windows console has no locale to measure by: its table keeps the GBK "
                    "widths, as the pipe test shows";
  }
  scratch_folder folder;
  write_names_of_mixed_widths(folder / "singer.dat");
  run_options options;
  options.folder = folder.path();
  options.terminal = true;
  options.locale = "C.UTF-8";
  program_run run = run_program(show_program_path(), "", options);
  EXPECT_EQ(run.status, 0);
  // Each id starts at the terminal's 20th column.
  EXPECT_EQ(run.output,
            "名次  姓名         编号\n"
            "1     约翰·史密斯  001\n"
            "2     Zoë          002\n"
            "3     Lǚ_Bin       003\n"
            "4     张三         004\n"
            "共 4 位选手\n");
}

// Where the bytes go out as they are (in the C locale, to a GBK terminal,
// or to a file), those characters take two columns each, as a character of
// two bytes does in GBK.
TEST(Show, WhereTheBytesPassAsTheyAreColumnsFollowTheGbkRule) {
  scratch_folder folder;
  write_names_of_mixed_widths(folder / "singer.dat");
  program_run run = show(folder.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(utf8_from_gb18030(run.output), as_printed("名次  姓名          编号\n"
                                                      "1     约翰·史密斯  001\n"
                                                      "2     Zoë          002\n"
                                                      "3     Lǚ_Bin       003\n"
                                                      "4     张三          004\n"
                                                      "共 4 位选手\n"));
  EXPECT_EQ(run.errors, "");
}

}  // namespace
