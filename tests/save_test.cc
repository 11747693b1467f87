// Saves made by the built programs. The tests check the files they leave,
// byte for byte, and what they print.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

class Save : public ::testing::Test {
 protected:
  Save() : Save(scratch_place::build_tree) {}
  explicit Save(scratch_place place) : folder_(place) {}

  program_run run(const std::string& program, const std::string& typed_utf8) {
    return run_program(program, gbk(typed_utf8), folder_.path());
  }
  std::string saved_file(const char* name) { return file_bytes(folder_ / name); }
  scratch_folder folder_;
};

TEST_F(Save, DatWritesOneRecordPerSingerAndSaysSo) {
  program_run r = run(program_path(program_edition::dat), three_placed('6'));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(saved_file("singer.dat"), roster_record(1, "Alice", "001") +
                                          roster_record(3, "张三", "002") +
                                          roster_record(2, "Bob", "003"));
  std::string tail = as_printed(
      gbk(std::string(saved) + prompt(program_edition::dat) + prompt(program_edition::dat)));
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

TEST_F(Save, ANameTypedWithANulIsRefusedNotCut) {
  // Names on CR LF lines are read byte by byte, and the others straight
  // from the buffer. Either way, a NUL anywhere in a name gets the name
  // refused, rather than ending the stored text there (a name that started
  // with a NUL would be stored empty).
  using namespace std::string_literals;
  program_run r =
      run(program_path(program_edition::dat), "1 2 A\0B\r\n\0C\r\nD\0 E\nA B\r\n1 2\n6\n"s);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(saved_file("singer.dat"), roster_record(0, "A", "1") + roster_record(0, "B", "2"));
  std::string refused = as_printed(gbk("姓名含有无效字符，请从第1位选手起重新输入\n"));
  std::string expected;
  for (int i = 0; i < 3; ++i) expected += refused;
  EXPECT_NE(r.output.find(expected), std::string::npos) << utf8_from_gbk(r.output);
}

TEST_F(Save, TxtWritesCrLfLinesAndShowsThemAfterTheSuccessMessage) {
  program_run r = run(program_path(program_edition::txt), three_placed('6'));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(saved_file("singer.txt"),
            gbk("姓名:Alice 编号:001 名次:1\r\n姓名:张三 编号:002 名次:3\r\n"
                "姓名:Bob 编号:003 名次:2\r\n"));
  std::string tail = as_printed(gbk(std::string(saved) +
                                    "姓名:Alice 编号:001 名次:1\n姓名:张三 编号:002 名次:3\n"
                                    "姓名:Bob 编号:003 名次:2\n" +
                                    prompt(program_edition::txt) + prompt(program_edition::txt)));
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail);
  run(program_path(program_edition::txt), "6");
  EXPECT_EQ(saved_file("singer.txt"), "");
}

// A folder cannot be opened as a file, so it is not replaced either.
TEST_F(Save, ATargetThatIsAFolderIsLeftAsItWas) {
  ASSERT_EQ(mkdir((folder_ / "singer.dat").c_str(), 0755), 0);
  write_file(folder_ / "singer.dat/keep", "kept");
  program_run r = run(program_path(program_edition::dat), three_placed('6'));
  EXPECT_EQ(r.status, 0);
  std::string p = prompt(program_edition::dat);
  std::string tail = as_printed(gbk(p + "不能打开文件\n" + p + p));
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail);
  EXPECT_EQ(r.output.find(as_printed(gbk(saved))), std::string::npos);
  EXPECT_EQ(folder_entries(folder_.path()), std::set<std::string>{"singer.dat"});
  EXPECT_EQ(file_bytes(folder_ / "singer.dat/keep"), "kept");
}

// How the session of three_placed() ends when it saves.
std::string saved_tail() {
  std::string p = prompt(program_edition::dat);
  return as_printed(gbk(std::string(saved) + p + p));
}
// How it ends when it saves but keeps no .bak, for the reason `why`.
std::string saved_without_bak_tail(const std::string& why) {
  std::string p = prompt(program_edition::dat);
  return as_printed(gbk(std::string(saved) + "没有保留原来的文件（.bak）：" + why + "\n" + p + p));
}
// How it ends when the save is refused with `message`.
std::string refused_tail(const std::string& message) {
  std::string p = prompt(program_edition::dat);
  return as_printed(gbk(p + message + "\n" + p + p));
}

// Two programs save different rosters into one folder at once, over and
// over, while the test keeps reading the file. Whenever the file is read,
// it holds one whole roster or the other, and every save says it saved.
TEST_F(Save, TwoProgramsSavingAtOnceLeaveOneWholeRosterOrTheOther) {
  const int saves = 100;
  const std::string ann = roster_record(0, "Ann", "1");
  const std::string bob_bud = roster_record(0, "Bob", "2") + roster_record(0, "Bud", "3");
  const std::string typed[2] = {gbk("1 1 Ann 1\n" + repeat("6\n", saves) + "7\n"),
                                gbk("1 2 Bob Bud 2 3\n" + repeat("6\n", saves) + "7\n")};
  const std::string path = folder_ / "singer.dat";
  for (int round = 0; round < 3; ++round) {
    std::atomic<int> running{2};
    program_run runs[2];
    std::thread programs[2];
    for (int i = 0; i < 2; ++i) {
      programs[i] = std::thread([&, i] {
        runs[i] = run_program(program_path(program_edition::dat), typed[i], folder_.path());
        --running;
      });
    }
    std::set<std::string> seen;
    while (running > 0) seen.insert(file_bytes(path));
    for (std::thread& t : programs) t.join();
    seen.insert(file_bytes(path));
    seen.erase("<missing>");  // as read before the first save
    for (const std::string& bytes : seen) {
      EXPECT_TRUE(bytes == ann || bytes == bob_bud)
          << "round " << round << ": a file of " << bytes.size() << " bytes";
    }
    for (const program_run& r : runs) {
      EXPECT_EQ(r.status, 0) << "round " << round << ", standard error: " << r.errors;
      EXPECT_EQ(count(r.output, as_printed(gbk(saved))), std::size_t(saves)) << "round " << round;
      EXPECT_EQ(r.output.find(gbk("写入文件失败")), std::string::npos) << "round " << round;
    }
    // The file replaced last is kept as the .bak, and it too holds one
    // whole roster.
    std::string kept = file_bytes(path + ".bak");
    EXPECT_TRUE(kept == ann || kept == bob_bud) << "a .bak of " << kept.size() << " bytes";
    EXPECT_EQ(folder_entries(folder_.path()),
              (std::set<std::string>{"singer.dat", "singer.dat.bak"}));
  }
}

// Something sits under the name a temporary file once had, left by a save
// that was cut short or put there by someone else. Whatever it is, the
// save neither writes into it nor through it, and does not fail because
// of it.
TEST(StaleTemporaryFile, OfAnyKindIsNeitherWrittenThroughNorInTheWay) {
  struct {
    const char* kind;
    int (*make)(const char* other, const char* stale);
  } kinds[] = {
      {"a hard link to another file",
       [](const char* other, const char* stale) { return link(other, stale); }},
      {"a folder", [](const char*, const char* stale) { return mkdir(stale, 0755); }},
      {"a read-only file",
       [](const char*, const char* stale) {
         write_file(stale, "stale");
         return chmod(stale, 0444);
       }},
      {"a symbolic link to another file",
       [](const char* other, const char* stale) { return symlink(other, stale); }},
      {"a symbolic link to nothing",
       [](const char*, const char* stale) { return symlink("nothing-here", stale); }},
  };
  for (const auto& k : kinds) {
    scratch_folder folder;
    std::string other = folder / "other", stale = folder / "singer.dat.tmp";
    write_file(other, "another file");
    ASSERT_EQ(k.make(other.c_str(), stale.c_str()), 0) << k.kind;
    struct stat before = status_of(stale);
    program_run r =
        run_program(program_path(program_edition::dat), gbk(three_placed('6')), folder.path());
    EXPECT_TRUE(ends_with(r.output, saved_tail())) << k.kind;
    EXPECT_EQ(file_bytes(folder / "singer.dat"), three_records()) << k.kind;
    EXPECT_EQ(file_bytes(other), "another file") << k.kind;
    struct stat after = status_of(stale);
    EXPECT_EQ(after.st_ino, before.st_ino) << k.kind;
    EXPECT_EQ(after.st_mode, before.st_mode) << k.kind;
    EXPECT_EQ(folder_entries(folder.path()),
              (std::set<std::string>{"other", "singer.dat", "singer.dat.tmp"}))
        << k.kind;
  }
}

// The save keeps the file as its user set it up. When singer.dat is a
// link, the file it names is replaced and the link is kept.
TEST_F(Save, ASymbolicLinkIsKeptAndTheFileItNamesReplaced) {
  if (windows_programs()) {
    GTEST_SKIP() << "Wine shows a POSIX symbolic link to Windows programs as the file it names";
  }
  ASSERT_EQ(mkdir((folder_ / "real").c_str(), 0755), 0);
  write_file(folder_ / "real/roster", "the previous roster");
  ASSERT_EQ(symlink("real/roster", (folder_ / "singer.dat").c_str()), 0);
  program_run r = run(program_path(program_edition::dat), three_placed('6'));
  EXPECT_TRUE(ends_with(r.output, saved_tail()));
  EXPECT_EQ(file_bytes(folder_ / "real/roster"), three_records());
  EXPECT_TRUE(S_ISLNK(status_of(folder_ / "singer.dat").st_mode));
  EXPECT_EQ(folder_entries(folder_.path()), (std::set<std::string>{"real", "singer.dat"}));
  // The replaced file is kept beside the file the link names.
  EXPECT_EQ(file_bytes(folder_ / "real/roster.bak"), "the previous roster");
  EXPECT_EQ(folder_entries(folder_ / "real"), (std::set<std::string>{"roster", "roster.bak"}));
}

// Saves that run as the user nobody when the test is root. They run in a
// folder in /tmp, which that user can reach wherever the build tree is.
class SaveAsAnotherUser : public Save {
 protected:
  SaveAsAnotherUser() : Save(scratch_place::shared) {}
};

// A user who is not root, for running the programs when the test is root.
struct unprivileged {
  int user = -1, group = -1;
};
unprivileged nobody() {
  const passwd* entry = getpwnam("nobody");
  return entry == nullptr ? unprivileged{} : unprivileged{int(entry->pw_uid), int(entry->pw_gid)};
}

// Another user has planted a link in a folder that is open to all and
// sticky (as /tmp is), and root saves there. Whatever the system's own
// setting, the link is not followed, so it can neither overwrite a file of
// root's nor make a new file where it points.
TEST(PlantedLink, InASharedFolderIsNotFollowedBySomeoneElsesSave) {
  if (windows_programs()) {
    GTEST_SKIP() << "Wine shows a POSIX symbolic link to Windows programs as the file it names";
  }
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant a link as another user";
  unprivileged planter = nobody();
  if (planter.user < 0) GTEST_SKIP() << "there is no user nobody to plant the link";
  struct {
    program_edition edition;
    const char* name;
    const char* points_to;  // in the folder "private", where only "root-owned" exists
  } cases[] = {
      {program_edition::dat, "singer.dat", "root-owned"},
      {program_edition::txt, "singer.txt", "new-place"},
  };
  for (const auto& c : cases) {
    scratch_folder folder;
    std::string shared = folder / "shared", kept = folder / "private";
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(kept.c_str(), 0700), 0);
    write_file(kept + "/root-owned", "root's own file");
    std::string link = shared + "/" + c.name;
    ASSERT_EQ(symlink((kept + "/" + c.points_to).c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), uid_t(planter.user), gid_t(planter.group)), 0);
    program_run r = run_program(program_path(c.edition), gbk(three_placed('6')), shared);
    std::string p = prompt(c.edition);
    EXPECT_TRUE(ends_with(r.output, as_printed(gbk(p + "不能打开文件\n" + p + p)))) << c.name;
    EXPECT_EQ(file_bytes(kept + "/root-owned"), "root's own file") << c.name;
    EXPECT_EQ(folder_entries(kept), std::set<std::string>{"root-owned"}) << c.name;
    EXPECT_EQ(folder_entries(shared), std::set<std::string>{c.name}) << c.name;
    EXPECT_TRUE(S_ISLNK(status_of(link).st_mode)) << c.name;
  }
}

TEST_F(Save, APrivateFileStaysPrivateAndKeepsItsOwner) {
  if (windows_programs()) GTEST_SKIP() << "Windows files have no POSIX permissions to keep";
  std::string path = folder_ / "singer.dat";
  write_file(path, "the previous roster");
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  unprivileged owner = nobody();
  bool root = geteuid() == 0 && owner.user >= 0;
  if (root) {
    ASSERT_EQ(chown(path.c_str(), uid_t(owner.user), gid_t(owner.group)), 0);
  }
  program_run r = run(program_path(program_edition::dat), three_placed('6'));
  EXPECT_TRUE(ends_with(r.output, saved_tail()));
  EXPECT_EQ(file_bytes(path), three_records());
  struct stat st = status_of(path);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(int(st.st_uid), owner.user);
    EXPECT_EQ(int(st.st_gid), owner.group);
  }
}

// Runs three_placed() in `folder`, as the unprivileged user when the test
// is root and the programs are not Windows ones. Returns an empty string,
// or the reason why that user cannot run the program there.
std::string run_unprivileged(const std::string& folder, program_run& r) {
  run_options options;
  options.folder = folder;
  std::string program = program_path(program_edition::dat);
  if (geteuid() == 0 && !windows_programs()) {
    unprivileged user = nobody();
    if (user.user < 0) return "there is no user nobody to run the program as";
    options.user = user.user;
    options.group = user.group;
    program = shared_program_path(program_edition::dat);
    if (run_program(program, "7", options).status != 0) {
      return "the user nobody cannot run the program in the test's folder";
    }
  }
  r = run_program(program, gbk(three_placed('6')), options);
  return "";
}

// A file is readable by a group that the saving user is not in. The new
// file cannot belong to that group. It belongs to the user's own group
// instead, but that group is not given the old group's rights.
TEST_F(SaveAsAnotherUser, AGroupThatCannotBeKeptGetsNoneOfTheGroupRights) {
  if (windows_programs()) GTEST_SKIP() << "Windows files have no POSIX group to keep";
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to set up a file of another group";
  unprivileged user = nobody();
  if (user.user < 0) GTEST_SKIP() << "there is no user nobody to run the program as";
  const int other_group = user.group == 4 ? 5 : 4;  // adm, or tty
  std::string path = folder_ / "singer.dat";
  write_file(path, "the previous roster");
  ASSERT_EQ(chown(path.c_str(), uid_t(user.user), gid_t(other_group)), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(chown(folder_.path().c_str(), uid_t(user.user), gid_t(user.group)), 0);
  program_run r;
  if (std::string why = run_unprivileged(folder_.path(), r); !why.empty()) GTEST_SKIP() << why;
  EXPECT_TRUE(ends_with(r.output, saved_tail()));
  EXPECT_EQ(file_bytes(path), three_records());
  struct stat st = status_of(path);
  EXPECT_EQ(int(st.st_uid), user.user);
  EXPECT_EQ(int(st.st_gid), user.group);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Another user's file belongs to a group that the saving user is in, and
// it lies in a folder that everyone may write. The owner cannot be kept,
// but the group and its rights are.
TEST_F(SaveAsAnotherUser, TheGroupIsKeptWhereOnlyTheOwnerCannotBe) {
  if (windows_programs()) GTEST_SKIP() << "Windows files have no POSIX group to keep";
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to set up another user's file";
  unprivileged user = nobody();
  if (user.user < 0) GTEST_SKIP() << "there is no user nobody to run the program as";
  const int shared_group = user.group == 4 ? 5 : 4;  // adm, or tty
  const int other_owner = user.user == 1 ? 2 : 1;
  std::string path = folder_ / "singer.dat";
  write_file(path, "the previous roster");
  ASSERT_EQ(chown(path.c_str(), uid_t(other_owner), gid_t(shared_group)), 0);
  ASSERT_EQ(chmod(path.c_str(), 0664), 0);
  ASSERT_EQ(chmod(folder_.path().c_str(), 0777), 0);
  run_options options;
  options.folder = folder_.path();
  options.user = user.user;
  options.group = user.group;
  options.also_in = shared_group;
  std::string program = shared_program_path(program_edition::dat);
  if (run_program(program, "7", options).status != 0) {
    GTEST_SKIP() << "the user nobody cannot run the program in the test's folder";
  }
  program_run r = run_program(program, gbk(three_placed('6')), options);
  EXPECT_TRUE(ends_with(r.output, saved_tail()));
  EXPECT_EQ(file_bytes(path), three_records());
  struct stat st = status_of(path);
  EXPECT_EQ(int(st.st_uid), user.user);
  EXPECT_EQ(int(st.st_gid), shared_group);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// A file that its user may not write is refused, just as opening it would
// be, even in a folder where a new file could replace it.
TEST_F(SaveAsAnotherUser, AReadOnlyFileCannotBeOpenedAndStaysAsItWas) {
  std::string path = folder_ / "singer.dat";
  write_file(path, "the previous roster");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  if (geteuid() == 0 && !windows_programs()) {
    unprivileged user = nobody();
    ASSERT_EQ(chown(folder_.path().c_str(), uid_t(user.user), gid_t(user.group)), 0);
    ASSERT_EQ(chown(path.c_str(), uid_t(user.user), gid_t(user.group)), 0);
  }
  program_run r;
  if (windows_programs()) {
    r = run(program_path(program_edition::dat), three_placed('6'));  // the read-only attribute
  } else if (std::string why = run_unprivileged(folder_.path(), r); !why.empty()) {
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(ends_with(r.output, refused_tail("不能打开文件")));
  EXPECT_EQ(file_bytes(path), "the previous roster");
  EXPECT_EQ(status_of(path).st_mode & 07777, 0444u);
  EXPECT_EQ(folder_entries(folder_.path()), std::set<std::string>{"singer.dat"});
}

// In a folder that takes no new files, a file that its user may write is
// written in place.
TEST_F(SaveAsAnotherUser, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  if (windows_programs() && geteuid() == 0) {
    GTEST_SKIP() << "under Wine as root every folder takes new files";
  }
  std::string path = folder_ / "singer.dat";
  write_file(path, "the previous roster");
  if (geteuid() == 0) {
    unprivileged user = nobody();
    ASSERT_EQ(chown(path.c_str(), uid_t(user.user), gid_t(user.group)), 0);
  }
  ASSERT_EQ(chmod(folder_.path().c_str(), 0555), 0);
  ino_t before = status_of(path).st_ino;
  program_run r;
  if (std::string why = run_unprivileged(folder_.path(), r); !why.empty()) GTEST_SKIP() << why;
  EXPECT_TRUE(ends_with(r.output, saved_without_bak_tail("不能在文件夹里建立 .bak 文件")));
  EXPECT_EQ(file_bytes(path), three_records());
  EXPECT_EQ(status_of(path).st_ino, before);
  EXPECT_EQ(folder_entries(folder_.path()), std::set<std::string>{"singer.dat"});
}

// Two programs save in place at once, over and over. They take turns, so
// the file ends as one whole roster or the other, and whenever it is read
// it is on its way to one of them (the start of one, never a mix of both).
TEST_F(SaveAsAnotherUser, TwoProgramsSavingInPlaceAtOnceNeverMixTheirRosters) {
  if (windows_programs()) {
    GTEST_SKIP() << "runs the programs as another user, which needs root, and under Wine as "
                    "root every folder takes new files: no save is written in place";
  }
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root, to run the programs as a user the folder refuses";
  unprivileged user = nobody();
  if (user.user < 0) GTEST_SKIP() << "there is no user nobody to run the programs as";
  const int saves = 400;
  const std::string ann =
      roster_record(0, "Ann", "1") + roster_record(0, "Amy", "2") + roster_record(0, "Abe", "3");
  const std::string zoe = roster_record(0, "Zoe", "9");
  const std::string typed[2] = {gbk("1 3 Ann Amy Abe 1 2 3\n" + repeat("6\n", saves) + "7\n"),
                                gbk("1 1 Zoe 9\n" + repeat("6\n", saves) + "7\n")};
  const std::string path = folder_ / "singer.dat";
  write_file(path, "the previous roster");
  ASSERT_EQ(chown(path.c_str(), uid_t(user.user), gid_t(user.group)), 0);
  ASSERT_EQ(chmod(folder_.path().c_str(), 0555), 0);
  run_options options;
  options.folder = folder_.path();
  options.user = user.user;
  options.group = user.group;
  const std::string program = shared_program_path(program_edition::dat);
  if (run_program(program, "7", options).status != 0) {
    GTEST_SKIP() << "the user nobody cannot run the program in the test's folder";
  }
  std::atomic<int> running{2};
  program_run runs[2];
  std::thread programs[2];
  for (int i = 0; i < 2; ++i) {
    programs[i] = std::thread([&, i] {
      runs[i] = run_program(program, typed[i], options);
      --running;
    });
  }
  std::set<std::string> seen;
  while (running > 0) seen.insert(file_bytes(path));
  for (std::thread& t : programs) t.join();
  std::string last = file_bytes(path);
  EXPECT_TRUE(last == ann || last == zoe) << "a file of " << last.size() << " bytes";
  seen.erase("the previous roster");
  for (const std::string& bytes : seen) {
    EXPECT_TRUE(ann.compare(0, bytes.size(), bytes) == 0 ||
                zoe.compare(0, bytes.size(), bytes) == 0)
        << "a file of " << bytes.size() << " bytes, mixing the two";
  }
  for (const program_run& r : runs) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count(r.output, as_printed(gbk(saved))), std::size_t(saves));
  }
  EXPECT_EQ(folder_entries(folder_.path()), std::set<std::string>{"singer.dat"});
}

// singer_basic saves at the root of the file system (under Wine, in drive
// C of the Wine prefix). The native tests use a build of it that saves
// into a folder of the build instead. The tests that save there take turns.
TEST(BasicSave, KeyFiveSavesAndAMissingFolderCannotBeOpened) {
  bool windows = windows_programs();
  std::string folder = basic_save_folder();
  std::string program = basic_save_program();
  std::string path = folder + "/singer.dat";
  basic_save_turn turn;
  scratch_folder cwd;
  mkdir(folder.c_str(), 0755);
  unlink(path.c_str());
  unlink((path + ".bak").c_str());  // kept by an earlier test's save

  // "35" on one line ranks, then saves.
  program_run r = run_program(program, gbk("1 2 A B 1 2\n35\n6"), cwd.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(file_bytes(path), roster_record(1, "A", "1") + roster_record(1, "B", "2"));
  std::string p = prompt(program_edition::basic);
  std::string tail =
      as_printed(gbk("B是第1 得分为           0.00\n\n\n\n\n\n\n" + p + saved + p + p));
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
