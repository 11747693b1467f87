// Saves made by the built programs: the files they leave, byte for byte,
// and what they print.
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

std::set<std::string> folder_entries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
  }
  return names;
}

// Three singers placed 1, 3, 2, ranked and saved with key `save`.
std::string three_placed(char save) {
  return "1 3 Alice 张三 Bob 001 002 003\n2\n" + repeat("9 ", 10) +
         repeat("7 ", 10) + repeat("8 ", 10) + "\n3\n" + save + "\n";
}

const char saved[] = " 保存成功\n\n\n";

class Save : public ::testing::Test {
 protected:
  program_run run(const std::string& program, const std::string& typed_utf8) {
    return run_program(program, gbk(typed_utf8), folder_.path());
  }
  std::string saved_file(const char* name) {
    return file_bytes(folder_ / name);
  }
  scratch_folder folder_;
};

TEST_F(Save, DatWritesOneRecordPerSingerAndSaysSo) {
  program_run r = run(program_path(program_edition::dat), three_placed('6'));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(saved_file("singer.dat"),
            roster_record(1, "Alice", "001") + roster_record(3, "张三", "002") +
                roster_record(2, "Bob", "003"));
  std::string tail = as_printed(gbk(std::string(saved) + prompt(program_edition::dat) +
                                    prompt(program_edition::dat)));
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail);
  EXPECT_EQ(folder_entries(folder_.path()), std::set<std::string>{"singer.dat"});
}

TEST_F(Save, AppendedSingersAreSavedLastAndSavingAgainOverwrites) {
  run(program_path(program_edition::dat),
      "1 2 一二三四五六七八九 B 12345678901 2\n5 1 C 3 9.5\n3\n6\n");
  EXPECT_EQ(saved_file("singer.dat"), roster_record(2, "一二三四五六七八九", "12345678901") +
                                          roster_record(2, "B", "2") + roster_record(1, "C", "3"));
  // A shorter roster and shorter names leave nothing of the earlier file.
  run(program_path(program_edition::dat), "1 1 X 9\n6\n");
  EXPECT_EQ(saved_file("singer.dat"), roster_record(0, "X", "9"));
  program_run empty = run(program_path(program_edition::dat), "6\n");
  EXPECT_EQ(saved_file("singer.dat"), "");
  EXPECT_NE(empty.output.find(as_printed(gbk(saved))), std::string::npos);
}

TEST_F(Save, ANameTypedWithANulStopsThere) {
  // Names on CR LF lines are read byte by byte, the others straight from
  // the buffer: a NUL ends the stored text either way, and a name that
  // starts with one is stored empty.
  using namespace std::string_literals;
  program_run r = run(program_path(program_edition::dat),
                      "1 4 A\0B\r\n\0C\r\nD\0 E\0\0F\n1 2 3 4\n6\n"s);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(saved_file("singer.dat"), roster_record(0, "A", "1") + roster_record(0, "", "2") +
                                          roster_record(0, "D", "3") + roster_record(0, "E", "4"));
}

TEST_F(Save, TxtWritesCrLfLinesAndShowsThemAfterTheSuccessMessage) {
  program_run r = run(program_path(program_edition::txt), three_placed('6'));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(saved_file("singer.txt"),
            gbk("姓名:Alice 编号:001 名次:1\r\n姓名:张三 编号:002 名次:3\r\n"
                "姓名:Bob 编号:003 名次:2\r\n"));
  std::string tail = as_printed(gbk(
      std::string(saved) +
      "姓名:Alice 编号:001 名次:1\n姓名:张三 编号:002 名次:3\n"
      "姓名:Bob 编号:003 名次:2\n" +
      prompt(program_edition::txt) + prompt(program_edition::txt)));
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail);
  run(program_path(program_edition::txt), "6");
  EXPECT_EQ(saved_file("singer.txt"), "");
}

TEST_F(Save, ATargetThatIsAFolderIsLeftAsItWas) {
  ASSERT_EQ(mkdir((folder_ / "singer.dat").c_str(), 0755), 0);
  write_file(folder_ / "singer.dat/keep", "kept");
  program_run r = run(program_path(program_edition::dat), three_placed('6'));
  EXPECT_EQ(r.status, 0);
  std::string p = prompt(program_edition::dat);
  std::string tail = as_printed(gbk(p + "写入文件失败\n" + p + p));
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail);
  EXPECT_EQ(r.output.find(as_printed(gbk(saved))), std::string::npos);
  EXPECT_EQ(folder_entries(folder_.path()), std::set<std::string>{"singer.dat"});
  EXPECT_EQ(file_bytes(folder_ / "singer.dat/keep"), "kept");
}

// singer_basic saves at the root of the file system (under Wine, in drive
// C of the Wine prefix); the native tests use a build of it that saves
// into BASIC_SAVE_FOLDER instead. This is the one test that saves there.
TEST(BasicSave, KeyFiveSavesAndAMissingFolderCannotBeOpened) {
  bool windows = windows_programs();
  std::string folder =
      windows ? wine_drive_c() : BASIC_SAVE_FOLDER;
  std::string program =
      windows ? program_path(program_edition::basic) : SINGER_BASIC_TEST_PATH;
  std::string path = folder + "/singer.dat";
  scratch_folder cwd;
  mkdir(folder.c_str(), 0755);
  unlink(path.c_str());

  // "35" on one line ranks, then saves.
  program_run r = run_program(program, gbk("1 2 A B 1 2\n35\n6"), cwd.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(file_bytes(path), roster_record(1, "A", "1") + roster_record(1, "B", "2"));
  std::string p = prompt(program_edition::basic);
  std::string tail = as_printed(gbk("B是第1 得分为           0.00\n\n\n\n\n\n\n" + p +
                                    saved + p + p));
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail);
  if (!windows) {
    EXPECT_EQ(folder_entries(folder), std::set<std::string>{"singer.dat"});
  }
  unlink(path.c_str());
  if (windows) return;

  rmdir(folder.c_str());
  r = run_program(program, gbk("1 1 A 1\n5"), cwd.path());
  tail = gbk(p + p + "不能打开文件\n" + p);
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail);
  EXPECT_EQ(file_bytes(path), "<missing>");
}

}  // namespace
