// Tests of singer_show on what no program of today saves, or on what is
// not a file at all: names and ids with control bytes (written by hand, or
// by an older program), pipes and devices, and names that a spreadsheet
// would take for formulas. Where a real spreadsheet program is installed,
// the CSV is also imported into it.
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
  options.timeout_seconds = 10;  // a run waiting for a pipe's writer ends here
  return run_program(show_program_path(), "", options);
}

// Returns a line of a text roster report, with the name and id given as
// bytes.
std::string report_line(const std::string& name, const std::string& id, int place) {
  return gbk("姓名:") + name + gbk(" 编号:") + id + gbk(" 名次:") + std::to_string(place) + "\r\n";
}

// The saved names and ids hold an arrow key's ESC [ D typed into a name,
// the bytes that erase a line in an id, a bell and a DEL. Each is shown as
// an escape, and never sent to the terminal.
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
      {"singer.dat",
       roster_record_of_bytes(2, names[1], ids[1]) + roster_record_of_bytes(1, names[0], ids[0])},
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

// A pipe that no program writes to, or a device, is refused at once as a
// file that cannot be opened. It is never waited on, nor read without end.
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

// Returns a roster with names and ids that a spreadsheet would run as
// formulas, and ids that it would take for numbers or dates.
std::string formula_roster() {
  return roster_record(1, "=1+1", "007") + roster_record(2, "-5", "=A1") +
         roster_record(3, "@x", "+1") + roster_record(4, "=HYPERLINK(\"x\")", "001") +
         roster_record(5, "张三", "3/4") + roster_record(0, "1e5", "-");
}

// The cells as the CSV holds them, in UTF-8. A cell that a spreadsheet
// would run stands behind an apostrophe, and every other cell is as saved.
const std::vector<std::vector<std::string>> formula_cells = {
    {"名次", "姓名", "编号"},
    {"1", "'=1+1", "007"},
    {"2", "'-5", "'=A1"},
    {"3", "'@x", "'+1"},
    {"4", "'=HYPERLINK(\"x\")", "001"},
    {"5", "张三", "3/4"},
    {"未排名", "1e5", "'-"},
};

TEST(ShowSafely, TheCsvKeepsWhatASpreadsheetWouldRunAsText) {
  scratch_folder folder;
  write_file(folder / "singer.dat", formula_roster());
  program_run run = show(folder.path(), {"--csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(utf8_from_gbk(run.output),
            "名次,姓名,编号\r\n1,'=1+1,007\r\n2,'-5,'=A1\r\n3,'@x,'+1\r\n"
            "4,\"'=HYPERLINK(\"\"x\"\")\",001\r\n5,张三,3/4\r\n未排名,1e5,'-\r\n");
  // The table shows them as saved.
  run = show(folder.path(), {});
  EXPECT_EQ(utf8_from_gbk(run.output), as_printed("名次    姓名             编号\n"
                                                  "1       =1+1             007\n"
                                                  "2       -5               =A1\n"
                                                  "3       @x               +1\n"
                                                  "4       =HYPERLINK(\"x\")  001\n"
                                                  "5       张三             3/4\n"
                                                  "未排名  1e5              -\n"
                                                  "共 6 位选手\n"));
}

// Returns the cells of a CSV file with either line end, each with its
// quotes taken off.
std::vector<std::vector<std::string>> csv_cells(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row(1);
  bool quoted = false;
  for (std::size_t at = 0; at < csv.size(); ++at) {
    char c = csv[at];
    if (quoted) {
      if (c != '"') {
        row.back() += c;
      } else if (at + 1 < csv.size() && csv[at + 1] == '"') {
        row.back() += '"';
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.emplace_back();
    } else if (c == '\n') {
      rows.push_back(row);
      row.assign(1, "");
    } else if (c != '\r') {
      row.back() += c;
    }
  }
  if (row.size() > 1 || !row[0].empty()) rows.push_back(row);
  return rows;
}

// Imports the CSV into LibreOffice Calc, run headless, with `import` as the
// options of its CSV filter, and saves it again as UTF-8 CSV. Returns the
// cells that the spreadsheet made of it.
std::vector<std::vector<std::string>> as_imported(const std::string& soffice,
                                                  const std::string& folder,
                                                  const std::string& import) {
  run_options options;
  options.folder = folder;
  options.timeout_seconds = 90;
  options.arguments = {"--headless",
                       "--norestore",
                       "-env:UserInstallation=file://" + folder + "/profile",
                       "--infilter=CSV:" + import,
                       "--convert-to",
                       "csv:Text - txt - csv (StarCalc):44,34,76",
                       "--outdir",
                       folder + "/out",
                       folder + "/roster.csv"};
  program_run run = run_program(soffice, "", options);
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  return csv_cells(file_bytes(folder + "/out/roster.csv"));
}

// When the CSV is imported as the operator's guide says, every cell is as
// the CSV holds it, and ids such as 007 and 3/4 are kept as saved. The guide
// says to choose the CSV's character set, which is the locale's (GB18030 in
// the C locale, UTF-8 in a UTF-8 one), to separate by commas, and to take
// the name and id columns as text. When the CSV is imported with the
// spreadsheet's own defaults except for the character set, still no formula
// is run.
TEST(ShowSafely, ASpreadsheetImportingTheCsvAsTheGuideSaysKeepsEveryCell) {
  if (windows_programs()) GTEST_SKIP() << "checked once, with the native singer_show's CSV";
  std::string soffice = on_path("soffice");  // LibreOffice
  if (soffice.empty()) {
    GTEST_SKIP() << "LibreOffice is not installed (no soffice on the PATH) to import the CSV "
                    "into (Debian: apt-get install libreoffice-calc-nogui)";
  }
  scratch_folder folder;
  write_file(folder / "singer.dat", formula_roster());
  auto csv_in = [&](const std::string& locale) {
    run_options options;
    options.folder = folder.path();
    options.locale = locale;
    options.arguments = {"--csv"};
    program_run csv = run_program(show_program_path(), "", options);
    EXPECT_EQ(csv.status, 0) << locale;
    return csv.output;
  };
  std::string gb18030_csv = csv_in("C");
  std::string utf8_csv = csv_in("C.UTF-8");
  EXPECT_EQ(utf8_csv, utf8_from_gb18030(gb18030_csv));
  // A UTF-8 locale that is not installed still names its encoding.
  EXPECT_EQ(csv_in("zh_CN.UTF-8"), utf8_csv);
  // Among LibreOffice's numbers for the character sets, 85 is GB18030 and
  // 76 is UTF-8. The options 1/1/2/2/3/2 make column 1 standard and columns
  // 2 and 3 text.
  const struct {
    const char* what;
    const std::string& csv;
    std::string character_set;
  } imports[] = {{"GB18030", gb18030_csv, "85"}, {"UTF-8", utf8_csv, "76"}};
  for (const auto& import : imports) {
    SCOPED_TRACE(import.what);
    write_file(folder / "roster.csv", import.csv);
    EXPECT_EQ(
        as_imported(soffice, folder.path(), "44,34," + import.character_set + ",1,1/1/2/2/3/2"),
        formula_cells);
    std::vector<std::vector<std::string>> by_default =
        as_imported(soffice, folder.path(), "44,34," + import.character_set + ",1");
    ASSERT_EQ(by_default.size(), formula_cells.size());
    for (std::size_t row = 0; row < by_default.size(); ++row) {
      ASSERT_EQ(by_default[row].size(), 3u);
      for (std::size_t column = 1; column < 3; ++column) {
        const std::string& cell = formula_cells[row][column];
        if (cell[0] == '\'') {
          EXPECT_EQ(by_default[row][column], cell);
        }
      }
    }
  }
}

}  // namespace
