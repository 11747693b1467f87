// singer_show --xlsx as the operator runs it: the spreadsheet file read
// back by a real spreadsheet where one is installed, cell by cell; a link
// planted at its name in a shared folder; a step that fails.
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

// The worksheet's own XML in the file at `folder`/roster.xlsx, as unzip
// unpacks it: what no CSV shows, the frozen header and the columns' widths.
std::string sheet_xml(const std::string& unzip, const std::string& folder) {
  run_options options;
  options.folder = folder;
  options.native = true;
  options.arguments = {"-p", "roster.xlsx", "xl/worksheets/sheet1.xml"};
  program_run run = run_program(unzip, "", options);
  EXPECT_EQ(run.status, 0) << run.errors;
  return run.output;
}

// The workbook at `folder`/roster.xlsx as LibreOffice Calc reads it,
// saved again as CSV: every sheet, UTF-8, each text cell in quotes and
// each number bare, so that 001 kept as text reads "001" and not 1.
// Empty if Calc did not write one sheet of the name the program gives it.
std::string as_read_back(const std::string& soffice, const std::string& folder) {
  run_options options;
  options.folder = folder;
  options.timeout_seconds = 90;
  options.locale = "C.UTF-8";  // for the sheet's name in the file name it writes
  options.native = true;
  // Comma, quote, UTF-8 (76), from line 1, every text cell quoted, ...,
  // every sheet (-1), each to a file of its own named after it.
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

// Whether the Windows programs have code page 54936 (GB18030) under this
// Wine, to give characters beyond GBK in Unicode.
bool windows_has_gb18030() {
  scratch_folder folder;
  run_options options;
  options.folder = folder.path();
  options.arguments = {"/c", "chcp 54936"};
  return run_program("cmd", "", options).output.find("Active code page: 54936") !=
         std::string::npos;
}

// Ids and names a spreadsheet would take for a number or a formula, a
// character that only GB18030 has (4 bytes), a singer not placed.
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
  // Debian 13's aborts a program where TMPDIR is set: none for Windows.
  std::vector<std::string> environment;
  if (!windows) environment.push_back("TMPDIR=" + folder / "tmp");
  if (!rare) {
    // Without GB18030 a character beyond GBK has no Unicode: refused,
    // never written changed.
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
  // The header row frozen; each column two wider than its widest cell as
  // a terminal shows it (未排名 six, the names and ids four), with the
  // library's own padding.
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
  // Under a Wine without code page 54936 every other cell has gone round,
  // and the rare character was checked refused above (every Windows since
  // XP has the code page).
}

// Another user's link at the file's name in a folder open to all (sticky,
// as /tmp is): refused, not followed, whatever the system's own setting.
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

// A step that fails: status 1, the step named, the file there before as
// it was and nothing left beside it.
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
// not look at its writes: under a file size limit (ulimit -f) that a part
// passes but the archive does not, the part is cut short and the archive
// holds it whole as cut. The workbook is read back before it is put in
// place, and refused.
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
  // Without the limit the archive is smaller than it, its worksheet larger.
  options.arguments = {"--xlsx", "whole.xlsx"};
  program_run whole = run_program(show_program_path(), "", options);
  ASSERT_EQ(whole.status, 0) << utf8_from_gbk(whole.errors);
  ASSERT_LT(file_bytes(folder / "whole.xlsx").size(), limit);
  // A shell's limit leaves SIGXFSZ as it is, and the program ignores it;
  // Wine does not.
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

// Long names that a folder takes are written, and written again over
// their .bak: the temporary names beside them are cut short to stay
// within the folder's limit on a name (255 bytes), where the file's own
// name would make them longer.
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
