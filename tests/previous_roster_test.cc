// The roster that a save replaces is kept as "<file>.bak". An operator who
// clears the roster by mistake and saves still has the last good one, and
// singer_show reads it as it reads any roster.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

// Returns what is typed to enter two singers and rank them, and then to save
// them with the key `save`.
std::string two_ranked(char save) {
  return "1 2 Alice 张三 001 002\n2\n" + repeat("9 ", 10) + repeat("8 ", 10) + "\n3\n" + save +
         "\n";
}
const char two_shown[] =
    "名次  姓名   编号\n"
    "1     Alice  001\n"
    "2     张三   002\n"
    "共 2 位选手\n";

program_run show(const std::string& folder, const std::string& file) {
  run_options options;
  options.folder = folder;
  options.arguments = {file};
  return run_program(show_program_path(), "", options);
}

// After key 1 with no singers and then a save, the file is empty. The .bak
// holds the roster saved before, and singer_show shows it.
TEST(PreviousRoster, AClearedRosterSavedByMistakeLeavesTheLastGoodOneAsTheBak) {
  struct {
    pe edition;
    const char* name;
    char save;
  } cases[] = {{pe::dat, "singer.dat", '6'}, {pe::txt, "singer.txt", '6'}};
  for (const auto& c : cases) {
    scratch_folder folder;
    ASSERT_EQ(run_program(program_path(c.edition), gbk(two_ranked(c.save)), folder.path()).status,
              0);
    std::string good = file_bytes(folder / c.name);
    EXPECT_EQ(file_bytes(folder / (std::string(c.name) + ".bak")), "<missing>") << c.name;
    ASSERT_EQ(run_program(program_path(c.edition), "1 0\n6\n", folder.path()).status, 0);
    EXPECT_EQ(file_bytes(folder / c.name), "") << c.name;
    EXPECT_EQ(file_bytes(folder / (std::string(c.name) + ".bak")), good) << c.name;
    EXPECT_EQ(folder_entries(folder.path()),
              (std::set<std::string>{c.name, std::string(c.name) + ".bak"}));
    program_run shown = show(folder.path(), std::string(c.name) + ".bak");
    EXPECT_EQ(shown.status, 0) << c.name;
    EXPECT_EQ(utf8_from_gbk(shown.output), as_printed(two_shown)) << c.name;
  }
}

// singer_basic keeps it beside its own file.
TEST(PreviousRoster, SingerBasicKeepsItBesideItsFile) {
  std::string folder = basic_save_folder();
  std::string program = basic_save_program();
  std::string path = folder + "/singer.dat";
  basic_save_turn turn;
  scratch_folder cwd;
  mkdir(folder.c_str(), 0755);
  unlink(path.c_str());
  unlink((path + ".bak").c_str());
  ASSERT_EQ(run_program(program, gbk(two_ranked('5') + "6\n"), cwd.path()).status, 0);
  std::string good = roster_record(1, "Alice", "001") + roster_record(2, "张三", "002");
  EXPECT_EQ(file_bytes(path), good);
  ASSERT_EQ(run_program(program, "1 0\n5\n6\n", cwd.path()).status, 0);
  EXPECT_EQ(file_bytes(path), "");
  EXPECT_EQ(file_bytes(path + ".bak"), good);
  unlink(path.c_str());
  unlink((path + ".bak").c_str());
}

// When a file's user has set up permissions of their own for it, the .bak
// keeps them.
TEST(PreviousRoster, TheBakKeepsTheFilesPermissions) {
  if (windows_programs()) GTEST_SKIP() << "Windows files have no POSIX permissions to keep";
  scratch_folder folder;
  std::string path = folder / "singer.dat";
  write_file(path, roster_record(0, "Old", "1"));
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(run_program(program_path(pe::dat), gbk(two_ranked('6')), folder.path()).status, 0);
  EXPECT_EQ(file_bytes(path + ".bak"), roster_record(0, "Old", "1"));
  struct stat st {};
  ASSERT_EQ(lstat((path + ".bak").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, geteuid());
}

}  // namespace
