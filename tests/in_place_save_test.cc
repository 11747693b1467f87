// Saves where the folder cannot take the new file in one step. They include
// a file that a shared folder keeps from being replaced, a folder that
// cannot be read, a full disk, and singer_show reading while a save writes
// the file in place.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

// How a session whose last command is a save ends: with `message`, and
// then the prompt twice.
std::string ends_saying(pe e, const std::string& message) {
  return as_printed(gbk(message + prompt(e) + prompt(e)));
}
const char in_place_failed[] =
    "写入文件失败，原来的文件已被清空或只写了一部分，请把名单保存到别处\n";

// The program to run with `options`. When it runs as another user, who may
// not be able to reach the build tree, this is a copy that every user can
// run.
std::string program_for(const run_options& options, pe e) {
  return options.user >= 0 ? shared_program_path(e) : program_path(e);
}

// Options to run a program in `folder`: as the user nobody when the test
// is root, or else as the test's own user. `why` is set when the program
// cannot be run that way, or, with `root_only`, when the test is not root.
// The folder must be a shared one that the user nobody can reach, and it
// is opened to that user.
run_options as_another_user(const std::string& folder, bool root_only, std::string& why) {
  run_options options;
  options.folder = folder;
  if (windows_programs()) {
    why = "runs the programs as another user, and Windows files have no POSIX owners";
    return options;
  }
  if (geteuid() != 0) {
    if (root_only) why = "needs root, to run the program as a user the folder refuses";
    return options;
  }
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) {
    why = "there is no user nobody to run the program as";
    return options;
  }
  chmod(folder.c_str(), 0755);
  options.user = int(entry->pw_uid);
  options.group = int(entry->pw_gid);
  if (run_program(program_for(options, pe::dat), "7", options).status != 0) {
    why = "the user nobody cannot run the program in the test's folder";
  }
  return options;
}

// In a folder that is open to all and sticky (as /tmp is), another user's
// file that everyone may write cannot be replaced. So it is written in
// place, and the program says it saved.
TEST(InPlaceSave, AnotherUsersWritableFileInAStickyFolderIsWrittenInPlace) {
  scratch_folder folder(scratch_place::shared);
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);  // lets the user through to the shared folder
  std::string shared = folder / "shared", path = shared + "/singer.dat";
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  std::string why;
  run_options options = as_another_user(shared, true, why);
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  write_file(path, "the previous roster");
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ino_t before = status_of(path).st_ino;
  program_run r = run_program(program_for(options, pe::dat), gbk(three_placed('6')), options);
  EXPECT_TRUE(ends_with(r.output, ends_saying(pe::dat, saved)));
  EXPECT_EQ(file_bytes(path), three_records());
  struct stat st = status_of(path);
  EXPECT_EQ(st.st_ino, before);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  // The previous contents are kept in a copy that the saving user owns.
  EXPECT_EQ(file_bytes(path + ".bak"), "the previous roster");
  EXPECT_EQ(int(status_of(path + ".bak").st_uid), options.user);
  EXPECT_EQ(folder_entries(shared), (std::set<std::string>{"singer.dat", "singer.dat.bak"}));
}

// A folder that may be written and searched but not read cannot be opened
// to flush it. The save is flushed through the new file instead, and the
// program says it saved. This holds both for a file that may be read and
// for one that may only be written.
TEST(InPlaceSave, AFolderThatCannotBeReadStillTakesASave) {
  for (mode_t file_mode : {0644, 0200}) {
    SCOPED_TRACE(file_mode == 0200 ? "a file that may only be written" : "a file to read");
    scratch_folder folder(scratch_place::shared);
    std::string why;
    run_options options = as_another_user(folder.path(), false, why);
    if (!why.empty()) GTEST_SKIP() << why;
    std::string path = folder / "singer.dat";
    write_file(path, "the previous roster");
    ASSERT_EQ(chmod(path.c_str(), file_mode), 0);
    if (options.user >= 0) {
      ASSERT_EQ(chown(folder.path().c_str(), uid_t(options.user), gid_t(options.group)), 0);
      ASSERT_EQ(chown(path.c_str(), uid_t(options.user), gid_t(options.group)), 0);
    }
    ASSERT_EQ(chmod(folder.path().c_str(), 0333), 0);
    program_run r = run_program(program_for(options, pe::dat), gbk(three_placed('6')), options);
    EXPECT_TRUE(ends_with(r.output, ends_saying(pe::dat, saved))) << utf8_from_gbk(r.output);
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    EXPECT_EQ(status_of(path).st_mode & 07777, file_mode);
    chmod(path.c_str(), 0644);  // to be read back
    chmod((path + ".bak").c_str(), 0644);
    EXPECT_EQ(file_bytes(path), three_records());
    EXPECT_EQ(file_bytes(path + ".bak"), "the previous roster");
    EXPECT_EQ(folder_entries(folder.path()),
              (std::set<std::string>{"singer.dat", "singer.dat.bak"}));
  }
}

// A save whose folder cannot be synced is not sure to have reached the
// disk, so the program says the write failed. This holds in a folder that
// can be read and in one that can only be written and searched (which is
// flushed through the new file).
TEST(InPlaceSave, AFolderSyncThatFailsIsAFailedSave) {
  if (windows_programs()) GTEST_SKIP() << "preloads a library into POSIX programs";
  for (mode_t folder_mode : {0755, 0333}) {
    scratch_folder folder(scratch_place::shared);
    std::string why;
    run_options options = as_another_user(folder.path(), false, why);
    if (!why.empty()) GTEST_SKIP() << why;
    std::string path = folder / "singer.dat";
    write_file(path, "the previous roster");
    if (options.user >= 0) {
      ASSERT_EQ(chown(folder.path().c_str(), uid_t(options.user), gid_t(options.group)), 0);
      ASSERT_EQ(chown(path.c_str(), uid_t(options.user), gid_t(options.group)), 0);
    }
    ASSERT_EQ(chmod(folder.path().c_str(), folder_mode), 0);
    options.environment = failing_folder_sync_environment();
    program_run r = run_program(program_for(options, pe::dat), gbk(three_placed('6')), options);
    EXPECT_TRUE(ends_with(r.output, ends_saying(pe::dat, "写入文件失败\n")))
        << std::oct << folder_mode;
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  }
}

// A folder that takes no new files and holds a file that belongs to the
// saving user.
struct closed_folder {
  std::string path;
  run_options options;
  std::string why;  // why the save cannot be run there
};
closed_folder close_folder(const std::string& folder, const std::string& file) {
  closed_folder c{folder, {}, {}};
  c.options = as_another_user(folder, false, c.why);
  if (!c.why.empty()) return c;
  if (c.options.user >= 0 &&
      chown(file.c_str(), uid_t(c.options.user), gid_t(c.options.group)) != 0) {
    c.why = "cannot give the file to the user nobody";
  }
  if (chmod(folder.c_str(), 0555) != 0) c.why = "cannot close the folder";
  return c;
}

// When a save written in place fails after the file has been emptied
// (here, when the file is flushed to the disk), the program says that the
// previous file is gone.
TEST(InPlaceSave, AFailureInPlaceSaysThePreviousFileIsGone) {
  if (windows_programs()) GTEST_SKIP() << "preloads a library into POSIX programs";
  scratch_folder folder(scratch_place::shared);
  std::string path = folder / "singer.dat";
  write_file(path, "the previous roster");
  closed_folder c = close_folder(folder.path(), path);
  if (!c.why.empty()) GTEST_SKIP() << c.why;
  c.options.environment = failing_folder_sync_environment("file");
  program_run r = run_program(program_for(c.options, pe::dat), gbk(three_placed('6')), c.options);
  EXPECT_TRUE(ends_with(r.output, ends_saying(pe::dat, in_place_failed)));
  EXPECT_NE(file_bytes(path), "the previous roster");
}

// Under a file size limit (ulimit -f) smaller than the roster, a save in
// place is refused before the file is touched, as when the disk has no
// room, because the limit would cut the file off part way. The same holds
// for a limit of 0.
TEST(InPlaceSave, AFileSizeLimitBelowTheRosterLeavesThePreviousFileWhole) {
  for (std::size_t limit : {std::size_t{0}, std::size_t{50}}) {
    SCOPED_TRACE(limit);
    scratch_folder folder(scratch_place::shared);
    std::string path = folder / "singer.dat";
    write_file(path, "the previous roster");
    closed_folder c = close_folder(folder.path(), path);
    if (!c.why.empty()) GTEST_SKIP() << c.why;
    c.options.file_size_limit = limit;
    c.options.file_size_errors = true;
    program_run r = run_program(program_for(c.options, pe::dat), gbk(three_placed('6')), c.options);
    EXPECT_TRUE(ends_with(r.output, ends_saying(pe::dat, "写入文件失败\n"))) << r.output;
    EXPECT_EQ(file_bytes(path), "the previous roster");
  }
}

// A small file system of the test's own, mounted for the test and
// unmounted afterwards.
class small_disk {
 public:
  explicit small_disk(const std::string& at) : at_(at) {
    mkdir(at.c_str(), 0755);
    mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
  }
  ~small_disk() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Fills the space that is left with a file.
  void fill() {
    int fd = open((at_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    char block[4096];
    std::memset(block, 'x', sizeof block);
    while (fd >= 0 && write(fd, block, sizeof block) > 0) {
    }
    while (fd >= 0 && write(fd, block, 1) > 0) {
    }
    if (fd >= 0) close(fd);
  }

 private:
  std::string at_;
  bool mounted_ = false;
};

// On a full disk, a roster written in place that is larger than the file
// it replaces cannot fit. The save is refused before the file is emptied,
// and the previous file stays whole.
TEST(InPlaceSave, ARosterThatCannotFitLeavesThePreviousFileWhole) {
  if (windows_programs()) GTEST_SKIP() << "mounts a POSIX file system for the test";
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small file system";
  scratch_folder folder(scratch_place::shared);
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);  // lets the user through to the disk
  small_disk disk(folder / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system here (no CAP_SYS_ADMIN)";
  std::string path = folder / "disk/singer.txt";
  write_file(path, "the previous roster");
  disk.fill();
  closed_folder c = close_folder(folder / "disk", path);
  if (!c.why.empty()) GTEST_SKIP() << c.why;
  // 99 singers make a report that takes two blocks, while the file holds
  // only one.
  std::string typed = "1 99";
  for (int i = 0; i < 99; ++i) typed += " ABCDEFGHIJKLMNOPQRS";
  for (int i = 0; i < 99; ++i) typed += " 12345678901";
  program_run r = run_program(program_for(c.options, pe::txt), gbk(typed + "\n6\n"), c.options);
  EXPECT_TRUE(ends_with(r.output, ends_saying(pe::txt, "写入文件失败\n")));
  EXPECT_EQ(file_bytes(path), "the previous roster");
}

// At a terminal, pressing Ctrl+C while a save in place waits for another
// program's lock gives up the wait. The save fails ("不能打开文件") and
// leaves the file as it was, and the program asks before it quits with the
// roster unsaved.
TEST(InPlaceSave, CtrlCWhileASaveWaitsForALockGivesTheSaveUp) {
  if (windows_programs()) GTEST_SKIP() << "the lock of a save in place is a POSIX flock";
  scratch_folder folder(scratch_place::shared);
  std::string path = folder / "singer.dat";
  write_file(path, "the previous roster");
  closed_folder c = close_folder(folder.path(), path);
  if (!c.why.empty()) GTEST_SKIP() << c.why;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // as another save holds it while it writes
  c.options.terminal = true;
  c.options.line_editing = true;
  c.options.locale = "C.UTF-8";
  c.options.signal = SIGINT;
  c.options.signal_after_microseconds = 1500000;
  c.options.timeout_seconds = 20;
  c.options.turns = {{"确定不保存就退出吗", "y\n"}};
  program_run r = run_program(program_for(c.options, pe::dat), "1 1 A 1\n6\n", c.options);
  close(fd);
  EXPECT_EQ(r.status, 128 + SIGINT);
  EXPECT_NE(r.output.find("不能打开文件\n"), std::string::npos) << r.output;
  EXPECT_EQ(file_bytes(path), "the previous roster");
}

// singer_show waits while a save writes the file in place (holding its
// lock), and then shows the whole roster, never the file half written.
TEST(InPlaceSave, ShowingAtOnceWithASaveInPlaceWaitsForIt) {
  if (windows_programs()) GTEST_SKIP() << "the lock of a save in place is a POSIX flock";
  scratch_folder folder(scratch_place::shared);
  std::string path = folder / "singer.dat";
  write_file(path, roster_record(0, "Old", "1"));
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ASSERT_EQ(ftruncate(fd, 0), 0);  // as the save in place does, under the lock
  std::atomic<bool> done{false};
  program_run shown;
  std::thread show([&] {
    run_options options;
    options.folder = folder.path();
    shown = run_program(show_program_path(), "", options);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  bool waited = !done;
  std::string roster = roster_record(1, "Ann", "7") + roster_record(2, "Bo", "8");
  EXPECT_EQ(write(fd, roster.data(), roster.size()), ssize_t(roster.size()));
  close(fd);  // which lets go of the lock too
  show.join();
  EXPECT_TRUE(waited) << "singer_show did not wait for the save";
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(utf8_from_gbk(shown.output),
            "名次  姓名  编号\n1     Ann   7\n2     Bo    8\n共 2 位选手\n");
}

// On a file system without locks (as some network ones are), no program
// is kept waiting for a lock. A save in place, which may not empty the
// file without the lock, fails at once and leaves the file as it was. A
// .bak that has to be copied (because there are no hard links either) is
// copied without the lock, just as singer_show reads the file without it.
// Each run is given twice as long as a lock is ever waited for, and it is
// ended if it goes on waiting.
TEST(InPlaceSave, AFileSystemWithoutLocksKeepsNoOneWaiting) {
  if (windows_programs()) GTEST_SKIP() << "preloads a library into POSIX programs";
  {
    SCOPED_TRACE("a save in place");
    scratch_folder folder(scratch_place::shared);
    std::string path = folder / "singer.dat";
    write_file(path, "the previous roster");
    closed_folder c = close_folder(folder.path(), path);
    if (!c.why.empty()) GTEST_SKIP() << c.why;
    c.options.environment = failing_lock_environment();
    c.options.timeout_seconds = 20;
    program_run r = run_program(program_for(c.options, pe::dat), gbk(three_placed('6')), c.options);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(ends_with(r.output, ends_saying(pe::dat, "不能打开文件\n")))
        << utf8_from_gbk(r.output);
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    EXPECT_EQ(file_bytes(path), "the previous roster");
    EXPECT_EQ(folder_entries(folder.path()), std::set<std::string>{"singer.dat"});
  }
  {
    SCOPED_TRACE("a .bak to copy");
    scratch_folder folder;
    std::string path = folder / "singer.dat";
    write_file(path, "the previous roster");
    run_options options;
    options.folder = folder.path();
    options.environment = failing_lock_environment(false);
    options.timeout_seconds = 20;
    program_run r = run_program(program_path(pe::dat), gbk(three_placed('6')), options);
    EXPECT_EQ(r.status, 0);
    // The .bak is copied without the lock, as singer_show reads the file.
    EXPECT_TRUE(ends_with(r.output, ends_saying(pe::dat, saved))) << utf8_from_gbk(r.output);
    EXPECT_EQ(file_bytes(path), three_records());
    EXPECT_EQ(file_bytes(path + ".bak"), "the previous roster");
    EXPECT_EQ(folder_entries(folder.path()), (std::set<std::string>{"singer.dat", "singer.dat.bak"}));
  }
  {
    SCOPED_TRACE("singer_show");
    scratch_folder folder;
    write_file(folder / "singer.dat", roster_record(1, "Ann", "7"));
    run_options options;
    options.folder = folder.path();
    options.environment = failing_lock_environment();
    options.timeout_seconds = 20;
    program_run shown = run_program(show_program_path(), "", options);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(utf8_from_gbk(shown.output), "名次  姓名  编号\n1     Ann   7\n共 1 位选手\n");
  }
}

}  // namespace
