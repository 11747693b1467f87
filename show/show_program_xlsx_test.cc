// Tests singer_show --xlsx: the command line, and what it says for each
// outcome of the save, with a saver standing in for the real one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "show/show_program.h"
#include "tests/fakes.h"
#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "texts/texts.h"

namespace {

class fake_saver final : public results_file_saver {
 public:
  results_file_result save(const std::vector<singer>& singers, std::string_view roster_name,
                   const char* path) override {
    roster_names.emplace_back(roster_name);
    saved_paths.push_back(path);
    saved_count = singers.size();
    return result;
  }

  results_file_result result = results_file_result::saved;
  std::vector<std::string> roster_names;  // the pages' titles
  std::vector<std::string> saved_paths;
  std::size_t saved_count = 0;
};

struct outcome {
  int status;
  std::string printed, errors;  // UTF-8
};

outcome run(const std::vector<std::string>& arguments, fake_saver& saver) {
  memory_file_reader files;
  files.files["singer.dat"] = roster_record(1, "A", "1") + roster_record(0, "B", "2");
  files.files[gbk("初赛\x1b.dat")] = files.files["singer.dat"];
  memory_sink out, err;
  show_console console{out, err};
  int status = show_roster(arguments, console, files, &saver);
  return {status, utf8_from_gbk(out.bytes), utf8_from_gbk(err.bytes)};
}

// The roster's name goes with the save, to title the pages. It is the file
// found or the file named, as the headings print it.
TEST(ShowProgramXlsx, SavesTheRosterReadAndNamesTheFileWritten) {
  fake_saver saver;
  outcome o = run({"--xlsx", gbk("成绩.XLSX")}, saver);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.printed, "已写入电子表格文件 成绩.XLSX\n");
  EXPECT_EQ(o.errors, "");
  EXPECT_EQ(saver.saved_paths, std::vector<std::string>{gbk("成绩.XLSX")});
  EXPECT_EQ(saver.saved_count, 2u);
  o = run({gbk("初赛\x1b.dat"), "--xlsx", "b.xlsx"}, saver);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(saver.saved_paths.back(), "b.xlsx");
  EXPECT_EQ(saver.roster_names, (std::vector<std::string>{"singer.dat", gbk("初赛\\x1b.dat")}));
}

TEST(ShowProgramXlsx, EachFailureIsNamedOnStandardErrorWithStatus1) {
  const std::string before = "singer_show: 写入电子表格文件 a.xlsx 失败";
  struct {
    results_file_result result;
    std::string errors;
  } const cases[] = {
      {results_file_result::no_temporary_folder, "：不能在临时文件夹中建立文件夹\n"},
      {results_file_result::not_converted, "：名单中有本系统不能转换为 Unicode 的字符\n"},
      {results_file_result::not_made, "：不能生成电子表格\n"},
      {results_file_result::cannot_open, "：不能创建或打开这个文件，原来的文件不变\n"},
      {results_file_result::write_failed, "\n"},
      {results_file_result::in_place_failed, "，原来的文件已被清空或只写了一部分，请写到别处\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errors);
    fake_saver saver;
    saver.result = c.result;
    outcome o = run({"--xlsx", "a.xlsx"}, saver);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.printed, "");
    EXPECT_EQ(o.errors, before + c.errors);
  }
}

// A missing file name, a name that is not a spreadsheet's (a slip that
// would replace the roster itself), or --csv given as well is refused, and
// nothing is saved.
TEST(ShowProgramXlsx, AWrongCommandLineSavesNothing) {
  const std::string usage = utf8_from_gbk(text::show_usage);
  // The usage text follows when --xlsx lacks its file name or is combined with --csv, but not when
  // the name itself is refused. A bare ".xlsx" is refused too, having nothing before the ending.
  struct {
    std::vector<std::string> arguments;
    std::string errors;
  } const cases[] = {
      {{"--xlsx"}, "--xlsx 后面应写要写入的电子表格文件名（以 .xlsx 结尾）\n" + usage},
      {{"--xlsx", "singer.dat"},
       "电子表格文件名 singer.dat 不以 .xlsx 结尾，没有写入（以免替换名单等其他文件）\n"},
      {{"--xlsx", ".xlsx"},
       "电子表格文件名 .xlsx 不以 .xlsx 结尾，没有写入（以免替换名单等其他文件）\n"},
      {{"--csv", "--xlsx", "a.xlsx"}, "--csv 和 --xlsx 只能选用一个\n" + usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errors);
    fake_saver saver;
    outcome o = run(c.arguments, saver);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.printed, "");
    EXPECT_EQ(o.errors, "singer_show: " + c.errors);
    // The saver would have reported success, so this shows that the refusal comes before it is
    // called.
    EXPECT_TRUE(saver.saved_paths.empty());
  }
}

}  // namespace
