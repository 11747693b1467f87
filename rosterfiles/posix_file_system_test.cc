// Saves through the real file system, in a folder of the test's own.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "rosterfiles/native_file_system.h"
#include "rosterfiles/replace_file.h"
#include "tests/run_program.h"

namespace {

// The real file system, with temporary names the test knows beforehand.
class seeded_file_system final : public file_system {
 public:
  explicit seeded_file_system(std::uint64_t seed) : seed_(seed) {}
  bool look(const char* path, target& t) override { return real_.look(path, t); }
  // The real seed mixes the process id with the clock, which no test could foretell.
  std::uint64_t name_seed() override { return seed_; }
  open_result create_new(const char* path, new_file_access access, int& file) override {
    return real_.create_new(path, access, file);
  }
  open_result open_existing(const char* path, int& file) override {
    return real_.open_existing(path, file);
  }
  bool write(int file, const char* data, std::size_t size) override {
    return real_.write(file, data, size);
  }
  bool carry_access(int file, const target& t) override { return real_.carry_access(file, t); }
  bool sync(int file) override { return real_.sync(file); }
  bool close(int file) override { return real_.close(file); }
  bool replace(const char* from, const char* to) override { return real_.replace(from, to); }
  bool sync_folder(const char* path) override { return real_.sync_folder(path); }
  void remove(const char* path) override { real_.remove(path); }

 private:
  // The one object shared by the whole process, so handles opened through this class are ordinary
  // descriptors.
  file_system& real_ = native_file_system();
  std::uint64_t seed_;
};

// Both temporary and save use this value; with different ones the tests would occupy names that
// the save never tries.
constexpr std::uint64_t seed = 42;

std::string temporary(const std::string& path, int attempt) {
  char name[file_path_capacity];
  EXPECT_TRUE(temporary_name(path.c_str(), seed, attempt, name, sizeof name));
  return name;
}

save_result save(const std::string& path, const std::string& bytes) {
  seeded_file_system files(seed);
  return replace_file(files, path.c_str(), bytes.data(), bytes.size());
}

// Uses lstat, so a symbolic link is described itself and not the file it points to; the checks for
// kept links depend on that.
struct stat status_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Occupies the names of attempts 0 to 4, each with something else, and expects the save to succeed
// without touching them. create_new opens with O_EXCL, which refuses any existing name, a dangling
// link included, and reports it as name_taken.
TEST(PosixFileSystem, NothingAtTheTemporaryNamesIsWrittenThroughOrStandsInTheWay) {
  scratch_folder folder;
  std::string target = folder / "singer.dat", other = folder / "other";
  write_file(target, "old");
  write_file(other, "another file");
  std::string stale[] = {temporary(target, 0), temporary(target, 1), temporary(target, 2),
                         temporary(target, 3), temporary(target, 4)};
  // A second name for the same file: bytes written to it would show up in other.
  ASSERT_EQ(link(other.c_str(), stale[0].c_str()), 0);
  ASSERT_EQ(mkdir(stale[1].c_str(), 0755), 0);
  write_file(stale[2], "stale");
  ASSERT_EQ(chmod(stale[2].c_str(), 0444), 0);
  ASSERT_EQ(symlink(other.c_str(), stale[3].c_str()), 0);
  // If creation followed this link, a file called nothing would appear in the folder.
  ASSERT_EQ(symlink("nothing", stale[4].c_str()), 0);
  struct stat before[5];
  for (int i = 0; i < 5; ++i) before[i] = status_of(stale[i]);

  ASSERT_EQ(save(target, "new"), save_result::saved);
  EXPECT_EQ(file_bytes(target), "new");
  EXPECT_EQ(file_bytes(other), "another file");
  EXPECT_EQ(file_bytes(stale[2]), "stale");
  std::set<std::string> expected{"singer.dat", "other"};
  for (int i = 0; i < 5; ++i) {
    struct stat after = status_of(stale[i]);
    // A name removed and made again could look the same by its mode; the inode number helps to
    // tell the two apart.
    EXPECT_EQ(after.st_ino, before[i].st_ino) << stale[i];
    EXPECT_EQ(after.st_mode, before[i].st_mode) << stale[i];
    // Cuts off the folder and the slash after it, as the expected set holds bare names.
    expected.insert(stale[i].substr(folder.path().size() + 1));
  }
  EXPECT_EQ(folder_entries(folder.path()), expected);  // nothing made where the dangling link points
}

TEST(PosixFileSystem, LinksAreFollowedEachFromItsOwnFolderAndKept) {
  scratch_folder folder;
  ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
  write_file(folder / "real", "old");
  ASSERT_EQ(symlink("sub/link", (folder / "singer.dat").c_str()), 0);
  // Counts from sub, the folder of this link, and so leads to real. Taken from the folder of
  // singer.dat it would lead out of the scratch folder.
  ASSERT_EQ(symlink("../real", (folder / "sub/link").c_str()), 0);
  ASSERT_EQ(save(folder / "singer.dat", "new"), save_result::saved);
  EXPECT_EQ(file_bytes(folder / "real"), "new");
  EXPECT_TRUE(S_ISLNK(status_of(folder / "singer.dat").st_mode));
  EXPECT_TRUE(S_ISLNK(status_of(folder / "sub/link").st_mode));
  // The complete listing also shows that no temporary file stayed behind. The extra parentheses
  // keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(folder_entries(folder.path()), (std::set<std::string>{"real", "singer.dat", "sub"}));
  EXPECT_EQ(folder_entries(folder / "sub"), std::set<std::string>{"link"});

  // A link to nothing yet: the file it names is made.
  ASSERT_EQ(symlink((folder / "made").c_str(), (folder / "to-be-made").c_str()), 0);
  // When lstat finds nothing at the destination, look reports missing with t.path already set to
  // that destination, which is where the file must appear.
  ASSERT_EQ(save(folder / "to-be-made", "new"), save_result::saved);
  EXPECT_EQ(file_bytes(folder / "made"), "new");

  // Each step leads back to the same path, so look gives up after most_links and returns false.
  ASSERT_EQ(symlink("loop", (folder / "loop").c_str()), 0);
  EXPECT_EQ(save(folder / "loop", "new"), save_result::cannot_open);
}

TEST(PosixFileSystem, OnlyAPlainFileIsReplaced) {
  scratch_folder folder;
  // A pipe without a reader would block a plain open for writing, so a save that tried one could
  // hang here.
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);
  // look follows the link first and judges what it finds at the end, here a device.
  ASSERT_EQ(symlink("/dev/null", (folder / "device").c_str()), 0);
  for (const char* name : {"pipe", "folder", "device"}) {
    EXPECT_EQ(save(folder / name, "new"), save_result::cannot_open) << name;
  }
  EXPECT_EQ(folder_entries(folder.path()), (std::set<std::string>{"device", "folder", "pipe"}));
  // lstat reports ENOENT for a missing folder just as for a new file, so look alone cannot tell
  // them apart; the failure has to come from creating a file there.
  EXPECT_EQ(save(folder / "missing/singer.dat", "new"), save_result::cannot_open);
}

TEST(PosixFileSystem, PermissionsAreCarriedAndAHardLinkIsNotKept) {
  scratch_folder folder;
  std::string target = folder / "singer.dat";
  // The process's umask usually clears some of these bits at creation: 0666 under 022 becomes
  // 0644, never 0660. The mode therefore has to be set afterwards, as carry_access does.
  for (mode_t mode : {0600, 0640, 0604, 0660}) {
    write_file(target, "old");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ASSERT_EQ(save(target, "new"), save_result::saved);
    EXPECT_EQ(status_of(target).st_mode & 07777, mode);
    unlink(target.c_str());
  }
  // The replaced file is a new one: another name for the old one still
  // holds the old bytes.
  write_file(target, "old");
  ASSERT_EQ(link(target.c_str(), (folder / "alias").c_str()), 0);
  ASSERT_EQ(save(target, "new"), save_result::saved);
  EXPECT_EQ(file_bytes(target), "new");
  EXPECT_EQ(file_bytes(folder / "alias"), "old");
}

// SIGHUP, caught and counted while a test runs, as it was after.
std::atomic<int> hangups{0};
// Must outlive every hold in a test: a SIGHUP delivered after the old handler is back would by
// default end the test program.
class counted_hangups {
 public:
  counted_hangups() {
    hangups = 0;
    // Zeroed flags leave SA_RESTART out, so a caught SIGHUP makes a waiting flock return EINTR,
    // and open_existing must try again.
    struct sigaction counting {};
    // sa_handler takes a plain function pointer, which a lambda converts to only without captures;
    // hence the global counter.
    counting.sa_handler = [](int) { ++hangups; };
    sigemptyset(&counting.sa_mask);
    sigaction(SIGHUP, &counting, &before_);
  }
  ~counted_hangups() { sigaction(SIGHUP, &before_, nullptr); }

 private:
  struct sigaction before_ {};
};

TEST(PosixFileSystem, HeldSignalsActOnceReleased) {
  counted_hangups counted;
  file_system& files = native_file_system();
  {
    held_signals held(files);
    // The native file system counts its holds: the end of the inner one must leave SIGHUP blocked,
    // and only the last release puts the old mask back.
    held_signals nested(files);
    raise(SIGHUP);
    EXPECT_EQ(hangups, 0);
  }
  // The blocked signal stayed pending and was delivered as the mask was restored.
  EXPECT_EQ(hangups, 1);
  raise(SIGHUP);
  EXPECT_EQ(hangups, 2);
}

// Waiting for the lock of another program writing the file in place, a
// save can still be ended: nothing is emptied or written yet.
TEST(PosixFileSystem, WaitingForAnotherSavesLockLetsHeldSignalsThrough) {
  scratch_folder folder;
  std::string path = folder / "singer.dat";
  write_file(path, "the other save's roster");
  // flock belongs to the open file, not to the process, so this separate open conflicts with the
  // one in open_existing just as another program's would.
  int other = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  counted_hangups counted;
  pthread_t waiting = pthread_self();
  // Started before the hold, this thread does not have SIGHUP blocked. Its second pause keeps the
  // lock taken after the signal, so the save has to go back to waiting.
  std::thread other_save([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Sent to the waiting thread itself; a signal to the whole process could be taken by this one
    // and never interrupt the flock.
    pthread_kill(waiting, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    flock(other, LOCK_UN);
  });
  file_system& files = native_file_system();
  int file = -1;
  {
    held_signals held(files);
    EXPECT_EQ(files.open_existing(path.c_str(), file), open_result::opened);
    EXPECT_EQ(hangups, 1);
    raise(SIGHUP);  // held again once the lock is taken
    EXPECT_EQ(hangups, 1);
  }
  EXPECT_EQ(hangups, 2);
  // Joined before other is closed, as the thread still unlocks through it.
  other_save.join();
  if (file >= 0) files.close(file);
  close(other);
}

}  // namespace
