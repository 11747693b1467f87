// Tests of singer_show --xlsx as the operator runs it. Where a real
// spreadsheet program is installed, it reads the spreadsheet file back, cell
// by cell. Other tests plant a link at the file's name in a shared folder,
// and make a step fail.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"

namespace {

program_run show(const std::string& folder, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {}) {
  run_options options;
  options.folder = folder;
  options.arguments = arguments;
  options.environment = environment;
  return run_program(show_program_path(), "", options);
}

// Returns the worksheet's own XML from the file `folder`/roster.xlsx, as
// unzip unpacks it. The XML shows what no CSV shows: the frozen header and
// the widths of the columns.
std::string sheet_xml(const std::string& unzip, const std::string& folder) {
  run_options options;
  options.folder = folder;
  options.native = true;
  options.arguments = {"-p", "roster.xlsx", "xl/worksheets/sheet1.xml"};
  program_run run = run_program(unzip, "", options);
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

// Returns the workbook `folder`/roster.xlsx as LibreOffice Calc reads it
// and saves it again as CSV. Calc saves every sheet in UTF-8, with each text
// cell in quotes and each number bare, so that 001 kept as text reads "001"
// and not 1. The test fails if Calc did not write exactly one sheet, with
// the name that the program gives it. When that sheet is missing, the result
// is "<missing>".
std::string as_read_back(const std::string& soffice, const std::string& folder) {
  run_options options;
  options.folder = folder;
  options.timeout_seconds = 90;
  options.locale = "C.UTF-8";  // for the sheet's name in the file name Calc writes
  options.native = true;
  // The options are: comma, quote, UTF-8 (76), from line 1, every text cell
  // quoted, ..., and every sheet (-1), each to a file of its own that is
  // named after the sheet.
  options.arguments = {"--headless",
                       "--norestore",
                       "-env:UserInstallation=file://" + folder + "/profile",
                       "--convert-to",
                       "csv:Text - txt - csv (StarCalc):"
                       "44,34,76,1,,0,true,true,false,false,false,-1",
                       "--outdir",
                       folder + "/out",
                       folder + "/roster.xlsx"};
  program_run run = run_program(soffice, "", options);
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(folder_entries(folder + "/out"), std::set<std::string>{"roster-成绩.csv"});
  return file_bytes(folder + "/out/roster-成绩.csv");
}

// Returns whether the Windows programs have code page 54936 (GB18030) under
// this Wine. They need it to give characters beyond GBK in Unicode.
bool windows_has_gb18030() {
  scratch_folder folder;
  run_options options;
  options.folder = folder.path();
  options.arguments = {"/c", "chcp 54936"};
  return run_program("cmd", "", options).output.find("Active code page: 54936") !=
         std::string::npos;
}

// The roster holds ids and names that a spreadsheet would take for a number
// or a formula, a character that only GB18030 has (one of 4 bytes), and a
// singer who is not placed.
const std::string roster = roster_record(1, "=1+1", "001") +
                           roster_record_of_bytes(2, gb18030("李𠮷"), "=1+1") +
                           roster_record(0, "王五", "007");
const std::string read_back =
    "\"名次\",\"姓名\",\"编号\"\n"
    "1,\"=1+1\",\"001\"\n"
    "2,\"李𠮷\",\"=1+1\"\n"
    "\"未排名\",\"王五\",\"007\"\n";
const std::string without_rare = roster_record(1, "=1+1", "001") + roster_record(0, "王五", "007");
const std::string without_rare_read_back =
    "\"名次\",\"姓名\",\"编号\"\n"
    "1,\"=1+1\",\"001\"\n"
    "\"未排名\",\"王五\",\"007\"\n";

TEST(ShowXlsx, ASpreadsheetReadsBackEveryCellAsItWasSaved) {
  std::string soffice = on_path("soffice"), unzip = on_path("unzip");
  if (soffice.empty() || unzip.empty()) {
    GTEST_SKIP() << "LibreOffice or unzip is not installed (no soffice or unzip on the PATH) to "
                    "read the spreadsheet file back (Debian: apt-get install "
                    "libreoffice-calc-nogui unzip)";
  }
  bool windows = windows_programs();
  bool rare = !windows || windows_has_gb18030();
  scratch_folder folder;
  ASSERT_EQ(mkdir((folder / "tmp").c_str(), 0700), 0);
  write_file(folder / "singer.dat", roster);
  // The library's own temporary files go to a private folder made in
  // TMPDIR, and nothing is left there. Wine sets TEMP and TMP itself, and
  // Debian 13's Wine aborts a program when TMPDIR is set, so the Windows
  // programs get no TMPDIR.
  std::vector<std::string> environment;
  if (!windows) environment.push_back("TMPDIR=" + folder / "tmp");
  if (!rare) {
    // Without GB18030, a character beyond GBK has no Unicode form. The
    // roster is refused, and never written with the character changed.
    program_run refused = show(folder.path(), {"--xlsx", "roster.xlsx"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(utf8_from_gbk(refused.errors),
              as_printed("singer_show: 写入电子表格文件 roster.xlsx 失败：名单中有本系统不能转换为 "
                         "Unicode 的字符\n"));
    EXPECT_EQ(file_bytes(folder / "roster.xlsx"), "<missing>");
    write_file(folder / "singer.dat", without_rare);
  }
  program_run run = show(folder.path(), {"--xlsx", "roster.xlsx"}, environment);
  EXPECT_EQ(run.status, 0) << utf8_from_gbk(run.errors);
  EXPECT_EQ(utf8_from_gbk(run.output), as_printed("已写入电子表格文件 roster.xlsx\n"));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(as_read_back(soffice, folder.path()), rare ? read_back : without_rare_read_back);
  // The header row is frozen. Each column is two wider than its widest cell
  // as a terminal shows it (未排名 is six wide, the names and ids four),
  // plus the library's own padding.
  std::string xml = sheet_xml(unzip, folder.path());
  for (const char* part :
       {"<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
        "state=\"frozen\"/>",
        "<col min=\"1\" max=\"1\" width=\"8.", "<col min=\"2\" max=\"2\" width=\"6.",
        "<col min=\"3\" max=\"3\" width=\"6."}) {
    EXPECT_NE(xml.find(part), std::string::npos) << part << " is not in\n" << xml;
  }
  if (!windows) {
    EXPECT_EQ(folder_entries(folder / "tmp"), std::set<std::string>{});
  }
  // Under a Wine without code page 54936, every other cell has made the
  // round trip, and the check above made sure that the rare character is
  // refused. (Every Windows since XP has the code page.)
}

// When another user's link stands at the file's name in a folder open to
// all (sticky, as /tmp is), the program refuses it and does not follow it,
// whatever the system's own setting is.
TEST(ShowXlsx, ALinkPlantedAtTheNameInASharedFolderIsNotFollowed) {
  if (windows_programs()) {
    GTEST_SKIP() << "Wine shows a POSIX symbolic link to Windows programs as the file it names";
  }
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant a link as another user";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "there is no user nobody to plant the link";
  for (const char* points_to : {"root-owned", "new-place"}) {
    SCOPED_TRACE(points_to);
    scratch_folder folder;
    std::string shared = folder / "shared", kept = folder / "private";
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(kept.c_str(), 0700), 0);
    write_file(kept + "/root-owned", "root's own file");
    write_file(folder / "singer.dat", roster);
    std::string link = shared + "/out.xlsx";
    ASSERT_EQ(symlink((kept + "/" + points_to).c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    program_run run = show(folder.path(), {"--xlsx", link});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(utf8_from_gbk(run.errors), "singer_show: 写入电子表格文件 " + link +
                                             " 失败：不能创建或打开这个文件，原来的文件不变\n");
    EXPECT_EQ(file_bytes(kept + "/root-owned"), "root's own file");
    EXPECT_EQ(folder_entries(kept), std::set<std::string>{"root-owned"});
    EXPECT_EQ(folder_entries(shared), std::set<std::string>{"out.xlsx"});
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
}

// When a step fails, the program ends with status 1 and names the step. The
// file that was there before is left as it was, with nothing beside it.
TEST(ShowXlsx, AFailingStepSaysSoAndLeavesThePreviousFile) {
  const std::string too_long = std::string(4995, 'n') + ".xlsx";  // past any path's limit
  struct {
    const char* what;
    std::vector<std::string> environment;
    const char* target;  // a file holding "the previous file", or else a folder
    std::string errors;
  } const cases[] = {
      {"no temporary folder",
       {"TMPDIR=/nonexistent-folder-of-singer-tests"},
       "out.xlsx",
       "写入电子表格文件 out.xlsx 失败：不能在临时文件夹中建立文件夹\n"},
      {"a folder at the name",
       {},
       "folder.xlsx",
       "写入电子表格文件 folder.xlsx 失败：不能创建或打开这个文件，原来的文件不变\n"},
      {"a name longer than a path may be",
       {},
       too_long.c_str(),
       "写入电子表格文件 " + too_long + " 失败：不能创建或打开这个文件，原来的文件不变\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (windows_programs() && !c.environment.empty()) continue;  // Wine sets TEMP itself
    // Windows keeps a limit on paths of its own.
    if (windows_programs() && c.target == too_long) continue;
    scratch_folder folder;
    write_file(folder / "singer.dat", without_rare);
    write_file(folder / "out.xlsx", "the previous file");
    ASSERT_EQ(mkdir((folder / "folder.xlsx").c_str(), 0755), 0);
    program_run run = show(folder.path(), {"--xlsx", c.target}, c.environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(utf8_from_gbk(run.errors), as_printed("singer_show: " + c.errors));
    EXPECT_EQ(file_bytes(folder / "out.xlsx"), "the previous file");
    EXPECT_EQ(folder_entries(folder.path()),
              (std::set<std::string>{"singer.dat", "out.xlsx", "folder.xlsx"}));
    EXPECT_EQ(folder_entries(folder / "folder.xlsx"), std::set<std::string>{});
  }
}

// The library writes each part of a workbook to a temporary file and does
// not check its writes. Under a file size limit (ulimit -f) that a part
// goes past but the archive does not, the part is cut short, and the
// archive holds the cut part as if it were whole. The program reads the
// workbook back before it puts it in place, and so refuses it.
TEST(ShowXlsx, AWorkbookWithAPartCutShortIsNotPutInPlace) {
  const std::size_t limit = 8192;
  scratch_folder folder;
  std::string singers;
  for (int i = 1; i <= 99; ++i) {
    std::string number = std::to_string(1000 + i).substr(1);
    singers += roster_record(i, "Singer" + number, number);
  }
  write_file(folder / "singer.dat", singers);
  ASSERT_EQ(mkdir((folder / "tmp").c_str(), 0700), 0);
  run_options options;
  options.folder = folder.path();
  if (!windows_programs()) options.environment = {"TMPDIR=" + folder / "tmp"};
  // Without the limit, the archive is smaller than the limit, and its
  // worksheet is larger.
  options.arguments = {"--xlsx", "whole.xlsx"};
  program_run whole = run_program(show_program_path(), "", options);
  ASSERT_EQ(whole.status, 0) << utf8_from_gbk(whole.errors);
  ASSERT_LT(file_bytes(folder / "whole.xlsx").size(), limit);
  // A shell's limit leaves SIGXFSZ as it is, and the program ignores that
  // signal, so that a write past the limit fails. Wine does not ignore it,
  // so for the Windows programs the test ignores it in their stead.
  options.file_size_limit = limit;
  options.file_size_errors = windows_programs();
  options.arguments = {"--xlsx", "cut.xlsx"};
  program_run cut = run_program(show_program_path(), "", options);
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.output, "");
  EXPECT_EQ(utf8_from_gbk(cut.errors),
            as_printed("singer_show: 写入电子表格文件 cut.xlsx 失败：不能生成电子表格\n"));
  EXPECT_EQ(folder_entries(folder.path()),
            (std::set<std::string>{"singer.dat", "whole.xlsx", "tmp"}));
  if (!windows_programs()) {
    EXPECT_EQ(folder_entries(folder / "tmp"), std::set<std::string>{});
  }
}

}  // namespace

namespace {

// Long names that a folder accepts are written, and then written again,
// which keeps the first file as their .bak. The temporary names beside them
// are cut short to stay within the folder's limit on a name (255 bytes)
// when the file's own name would make them longer.
TEST(ShowXlsx, ALongNameIsWrittenAndWrittenAgain) {
  scratch_folder folder;
  write_file(folder / "singer.dat", roster_record(1, "Ann", "7"));
  for (std::size_t length : {230u, 239u, 242u, 243u, 246u, 251u}) {
    SCOPED_TRACE(length);
    std::string name = std::string(length - 5, 'n') + ".xlsx";
    for (int time = 0; time < 2; ++time) {
      program_run run = show(folder.path(), {"--xlsx", name});
      EXPECT_EQ(run.status, 0) << utf8_from_gbk(run.errors);
    }
    EXPECT_EQ(folder_entries(folder.path()),
              (std::set<std::string>{"singer.dat", name, name + ".bak"}));
    std::remove((folder / name).c_str());
    std::remove((folder / (name + ".bak")).c_str());
  }
}

}  // namespace
