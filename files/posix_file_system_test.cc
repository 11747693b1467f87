// Saves through the real file system, in a folder of the test's own.
#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "files/native_file_system.h"
#include "files/replace_file.h"
#include "tests/forwarding_file_system.h"
#include "tests/run_program.h"
#include "tests/scratch_folder.h"

namespace {

// The real file system, but with temporary names that the test knows
// beforehand (or, without a seed, the real ones). It notes the names it
// makes and those it found taken, and how each new file made to replace
// another stands after each step, until its permissions are carried over.
class seeded_file_system final : public forwarding_file_system {
 public:
  explicit seeded_file_system(std::optional<std::uint64_t> seed)
      : forwarding_file_system(native_file_system()), seed_(seed) {}
  bool look(const char* path, target& t) override {
    bool looked = real_.look(path, t);
    if (after_look) after_look();
    return looked;
  }
  std::uint64_t name_seed() override { return seed_ ? *seed_ : real_.name_seed(); }
  open_result create_new(const char* path, new_file_access access, int& file) override {
    return noted(path, real_.create_new(path, access, file));
  }
  open_result create_replacing(const char* path, const target& t, int& file) override {
    open_result made = noted(path, real_.create_replacing(path, t, file));
    if (made == open_result::opened) {
      watched_ = file;
      watch();
    }
    return made;
  }
  open_result link_new(const char* existing, const char* path) override {
    return noted(path, real_.link_new(existing, path));
  }
  bool copy(int from, int file) override {
    bool copied = real_.copy(from, file);
    if (file == watched_) watch();
    return copied;
  }
  bool write(int file, const char* data, std::size_t size) override {
    bool written = real_.write(file, data, size);
    if (file == watched_) watch();
    return written;
  }
  bool carry_access(int file, const target& t) override {
    if (file == watched_) watched_ = -1;
    return real_.carry_access(file, t);
  }
  bool close(int file) override {
    if (file == watched_) watched_ = -1;
    return real_.close(file);
  }

  std::function<void()> after_look;   // what another program does once the save has looked
  std::vector<std::string> made;      // every name made, in turn
  int taken = 0;                      // how many names were found taken
  std::vector<struct stat> new_file;  // the new file before its permissions were carried over

 private:
  open_result noted(const char* path, open_result result) {
    if (result == open_result::opened) made.push_back(path);
    if (result == open_result::name_taken) ++taken;
    return result;
  }
  void watch() {
    struct stat st {};
    if (fstat(watched_, &st) == 0) new_file.push_back(st);
  }

  file_system& real_ = native_file_system();
  std::optional<std::uint64_t> seed_;
  int watched_ = -1;
};

constexpr std::uint64_t seed = 42;

std::string temporary(const std::string& path, int attempt) {
  char name[file_path_capacity];
  EXPECT_TRUE(temporary_name(path.c_str(), seed, attempt, name, sizeof name));
  return name;
}

save_result save_with(file_system& files, const std::string& path, const std::string& bytes) {
  return replace_file(files, path.c_str(), bytes.data(), bytes.size());
}

save_result save(const std::string& path, const std::string& bytes) {
  seeded_file_system files(seed);
  return save_with(files, path, bytes);
}

TEST(PosixFileSystem, NothingAtTheTemporaryNamesIsWrittenThroughOrStandsInTheWay) {
  scratch_folder folder;
  std::string target = folder / "singer.dat", other = folder / "other";
  write_file(target, "old");
  write_file(other, "another file");
  std::string stale[] = {temporary(target, 0), temporary(target, 1), temporary(target, 2),
                         temporary(target, 3), temporary(target, 4)};
  ASSERT_EQ(link(other.c_str(), stale[0].c_str()), 0);
  ASSERT_EQ(mkdir(stale[1].c_str(), 0755), 0);
  write_file(stale[2], "stale");
  ASSERT_EQ(chmod(stale[2].c_str(), 0444), 0);
  ASSERT_EQ(symlink(other.c_str(), stale[3].c_str()), 0);
  ASSERT_EQ(symlink("nothing", stale[4].c_str()), 0);
  struct stat before[5];
  for (int i = 0; i < 5; ++i) before[i] = status_of(stale[i]);

  ASSERT_EQ(save(target, "new"), save_result::saved);
  EXPECT_EQ(file_bytes(target), "new");
  EXPECT_EQ(file_bytes(other), "another file");
  EXPECT_EQ(file_bytes(stale[2]), "stale");
  std::set<std::string> expected{"singer.dat", "singer.dat.bak", "other"};
  for (int i = 0; i < 5; ++i) {
    struct stat after = status_of(stale[i]);
    EXPECT_EQ(after.st_ino, before[i].st_ino) << stale[i];
    EXPECT_EQ(after.st_mode, before[i].st_mode) << stale[i];
    expected.insert(stale[i].substr(folder.path().size() + 1));
  }
  EXPECT_EQ(folder_entries(folder.path()),
            expected);  // nothing made where the dangling link points
}

TEST(PosixFileSystem, LinksAreFollowedEachFromItsOwnFolderAndKept) {
  scratch_folder folder;
  ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
  write_file(folder / "real", "old");
  ASSERT_EQ(symlink("sub/link", (folder / "singer.dat").c_str()), 0);
  ASSERT_EQ(symlink("../real", (folder / "sub/link").c_str()), 0);
  ASSERT_EQ(save(folder / "singer.dat", "new"), save_result::saved);
  EXPECT_EQ(file_bytes(folder / "real"), "new");
  EXPECT_TRUE(S_ISLNK(status_of(folder / "singer.dat").st_mode));
  EXPECT_TRUE(S_ISLNK(status_of(folder / "sub/link").st_mode));
  EXPECT_EQ(file_bytes(folder / "real.bak"), "old");
  EXPECT_EQ(folder_entries(folder.path()),
            (std::set<std::string>{"real", "real.bak", "singer.dat", "sub"}));
  EXPECT_EQ(folder_entries(folder / "sub"), std::set<std::string>{"link"});

  // A link to nothing yet: the file it names is made.
  ASSERT_EQ(symlink((folder / "made").c_str(), (folder / "to-be-made").c_str()), 0);
  ASSERT_EQ(save(folder / "to-be-made", "new"), save_result::saved);
  EXPECT_EQ(file_bytes(folder / "made"), "new");

  ASSERT_EQ(symlink("loop", (folder / "loop").c_str()), 0);
  EXPECT_EQ(save(folder / "loop", "new"), save_result::cannot_open);
}

// The way to the file is walked only once. When another program swaps a
// folder on the way for a link once the save has looked (to steer it
// elsewhere), that moves neither the save, nor its .bak, nor a save written
// in place.
TEST(PosixFileSystem, AFolderSwappedForALinkOnceLookedAtCannotSteerTheSave) {
  for (bool exists : {false, true}) {
    scratch_folder folder;
    std::string real = folder / "rep", elsewhere = folder / "elsewhere";
    ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
    if (exists) write_file(real + "/out", "old");
    seeded_file_system files(seed);
    files.after_look = [&] {
      ASSERT_EQ(rename(real.c_str(), (real + ".moved").c_str()), 0);
      ASSERT_EQ(symlink(elsewhere.c_str(), real.c_str()), 0);
    };
    ASSERT_EQ(save_with(files, real + "/out", "new"), save_result::saved);
    EXPECT_EQ(file_bytes(real + ".moved/out"), "new");
    std::set<std::string> kept{"out"};
    if (exists) kept.insert("out.bak");
    EXPECT_EQ(folder_entries(real + ".moved"), kept);
    EXPECT_TRUE(folder_entries(elsewhere).empty());
  }
}

// In a folder that is sticky and open to all, whatever another user puts at
// the .bak's name stays as it is, and the save goes on without a .bak and
// says why. A save by root is kept from that name only by something that
// is neither a file nor a link (a folder, a pipe).
TEST(PosixFileSystem, AnotherUsersNameAtTheBakNeverBlocksASave) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give names to another user";
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) GTEST_SKIP() << "there is no user nobody to save as";
  const uid_t nobody = entry->pw_uid;
  enum class planted { file, link, pipe, folder };
  struct {
    planted what;
    bool as_nobody;  // whether nobody saves (else root); the names are root's
    save_result result;
  } cases[] = {
      {planted::file, true, save_result::saved_previous_in_the_way},
      {planted::link, true, save_result::saved_previous_in_the_way},
      {planted::pipe, true, save_result::saved_previous_in_the_way},
      {planted::folder, true, save_result::saved_previous_in_the_way},
      {planted::folder, false, save_result::saved_previous_in_the_way},
      {planted::pipe, false, save_result::saved_previous_in_the_way},
  };
  for (const auto& c : cases) {
    scratch_folder folder(scratch_place::shared);
    ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
    std::string target = folder / "singer.dat", bak = target + ".bak";
    write_file(target, "old");
    if (c.as_nobody) {
      ASSERT_EQ(chown(target.c_str(), nobody, static_cast<gid_t>(-1)), 0);
    }
    switch (c.what) {
      case planted::file:
        write_file(bak, "theirs");
        break;
      case planted::link:
        ASSERT_EQ(symlink("/etc/passwd", bak.c_str()), 0);
        break;
      case planted::pipe:
        ASSERT_EQ(mkfifo(bak.c_str(), 0666), 0);
        break;
      case planted::folder:
        ASSERT_EQ(mkdir(bak.c_str(), 0777), 0);
        break;
    }
    struct stat before = status_of(bak);
    for (int round = 0; round < 2; ++round) {  // the first save and every later one
      if (c.as_nobody) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          bool said = setgroups(0, nullptr) == 0 && setuid(nobody) == 0 &&
                      save(target, "new") == c.result;
          _exit(said ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << int(c.what);
      } else {
        EXPECT_EQ(save(target, "new"), c.result) << int(c.what);
      }
      EXPECT_EQ(file_bytes(target), "new") << int(c.what);
      struct stat after = status_of(bak);
      EXPECT_EQ(after.st_ino, before.st_ino) << int(c.what);
      EXPECT_EQ(after.st_mode, before.st_mode) << int(c.what);
      EXPECT_EQ(folder_entries(folder.path()), (std::set<std::string>{"singer.dat", "singer.dat.bak"}));
    }
  }
}

// Every name that a folder takes can be saved to, again and again. The
// temporary names stay within the limit on a name, and a name with no room
// for ".bak" is saved without one.
TEST(PosixFileSystem, ANameOfAnyLengthTheFolderTakesIsSavedEveryTime) {
  scratch_folder folder;
  for (std::size_t length : {200u, 239u, 242u, 251u, 252u, 255u}) {
    std::string path = folder / std::string(length, 'n');
    bool has_bak = length + 4 <= 255;
    for (const char* bytes : {"first", "second", "third"}) {
      bool replaces = std::string(bytes) != "first";
      EXPECT_EQ(save(path, bytes), has_bak || !replaces ? save_result::saved
                                                        : save_result::saved_previous_name_too_long)
          << length;
      EXPECT_EQ(file_bytes(path), bytes) << length;
    }
    EXPECT_EQ(file_bytes(path + ".bak"), has_bak ? "second" : "<missing>") << length;
    unlink(path.c_str());
    unlink((path + ".bak").c_str());
    EXPECT_TRUE(folder_entries(folder.path()).empty()) << length;
  }
}

// A path is walked only as far as the kernel would take it. A path of 5,000
// bytes is refused, even though every folder on it is there, and nothing is
// made.
TEST(PosixFileSystem, APathLongerThanTheKernelTakesIsRefused) {
  scratch_folder folder;
  write_file(folder / "singer.dat", "old");
  std::string path = folder.path() + "/";
  while (path.size() < 5000) path += "./";
  path += "singer.dat";
  EXPECT_EQ(save(path, "new"), save_result::cannot_open);
  EXPECT_EQ(file_bytes(folder / "singer.dat"), "old");
  EXPECT_EQ(folder_entries(folder.path()), std::set<std::string>{"singer.dat"});
}

// A chain of links is followed as far as the kernel follows one: 40 links
// in a row, counting those met on the way to the file's folder. One more is
// refused, and the file stays as it was.
TEST(PosixFileSystem, AsManyLinksAreFollowedAsTheKernelFollowsAndNoMore) {
  struct {
    int name_links;    // in the chain at the file's name
    bool folder_link;  // the way to it goes through a link too
    bool saved;
  } const cases[] = {{40, false, true}, {41, false, false}, {39, true, true}, {40, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.name_links) + (c.folder_link ? " and one on the way" : ""));
    scratch_folder folder;
    write_file(folder / "singer.dat", "old");
    // link1 names link2, and so on; the last names the roster.
    for (int i = 1; i <= c.name_links; ++i) {
      std::string next = i == c.name_links ? "singer.dat" : "link" + std::to_string(i + 1);
      ASSERT_EQ(symlink(next.c_str(), (folder / ("link" + std::to_string(i))).c_str()), 0);
    }
    if (c.folder_link) {
      ASSERT_EQ(symlink(".", (folder / "here").c_str()), 0);
    }
    std::string start = folder / (c.folder_link ? "here/link1" : "link1");
    EXPECT_EQ(save(start, "new"), c.saved ? save_result::saved : save_result::cannot_open);
    EXPECT_EQ(file_bytes(folder / "singer.dat"), c.saved ? "new" : "old");
    // Nothing is made beside the roster but its .bak.
    std::size_t links = std::size_t(c.name_links) + (c.folder_link ? 1 : 0);
    EXPECT_EQ(folder_entries(folder.path()).size(), links + (c.saved ? 2 : 1));
  }
}

// In a folder that is sticky and open to all, a link is followed only if it
// is the saving user's own or the folder owner's, and this holds for every
// link of a chain. Elsewhere any link is followed.
TEST(PosixFileSystem, ALinkPlantedByAnotherUserInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give links and folders to another user";
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) GTEST_SKIP() << "there is no user nobody to own the links";
  const uid_t root = 0, other = entry->pw_uid;
  struct {
    const char* what;
    mode_t folder_mode;
    uid_t folder_owner, link_owner;
    bool followed;
  } cases[] = {
      {"another's link in a sticky folder open to all", 01777, root, other, false},
      {"another's link in a folder open to all, not sticky", 0777, root, other, true},
      {"another's link in a sticky folder not open to all", 01775, root, other, true},
      {"the user's own link in a sticky folder open to all", 01777, other, root, true},
      {"the folder owner's link in a sticky folder open to all", 01777, other, other, true},
  };
  for (const auto& c : cases) {
    for (bool dangling : {false, true}) {
      scratch_folder folder;
      std::string shared = folder / "shared", target = folder / "target";
      ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
      if (!dangling) write_file(target, "old");
      // The chain: a link of the user's in a folder of the user's, to the
      // link in the shared folder, to the target.
      std::string link = shared + "/singer.dat", first = folder / "singer.dat";
      ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
      ASSERT_EQ(lchown(link.c_str(), c.link_owner, root), 0);
      ASSERT_EQ(chown(shared.c_str(), c.folder_owner, root), 0);
      ASSERT_EQ(chmod(shared.c_str(), c.folder_mode), 0);
      ASSERT_EQ(symlink(link.c_str(), first.c_str()), 0);
      std::string what = std::string(c.what) + (dangling ? ", naming nothing" : "");
      for (const std::string& start : {link, first}) {
        save_result result = save(start, "new");
        if (c.followed) {
          EXPECT_EQ(result, save_result::saved) << what << " from " << start;
          EXPECT_EQ(file_bytes(target), "new") << what << " from " << start;
          write_file(target, dangling ? "new" : "old");
          if (dangling) unlink(target.c_str());
        } else {
          EXPECT_EQ(result, save_result::cannot_open) << what << " from " << start;
          EXPECT_EQ(file_bytes(target), dangling ? "<missing>" : "old") << what;
        }
      }
      EXPECT_TRUE(S_ISLNK(status_of(link).st_mode)) << what;
      EXPECT_EQ(folder_entries(shared), std::set<std::string>{"singer.dat"}) << what;
    }
  }
}

// A link planted by another user in place of a folder on the way is not
// followed either, whether it is given in the path or met in what a link of
// the user's own names.
TEST(PosixFileSystem, AFolderLinkPlantedByAnotherUserInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give links to another user";
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) GTEST_SKIP() << "there is no user nobody to own the links";
  for (uid_t planter : {entry->pw_uid, uid_t(0)}) {
    bool followed = planter == 0;
    scratch_folder folder;
    std::string shared = folder / "shared", real = folder / "real";
    ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
    // shared/dir names the folder real; mine and sub/up lead to shared.
    ASSERT_EQ(symlink(real.c_str(), (shared + "/dir").c_str()), 0);
    ASSERT_EQ(lchown((shared + "/dir").c_str(), planter, 0), 0);
    ASSERT_EQ(symlink("shared", (folder / "mine").c_str()), 0);
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("../mine", (folder / "sub/up").c_str()), 0);
    ASSERT_EQ(symlink("sub/up/dir/singer.dat", (folder / "singer.dat").c_str()), 0);
    for (const std::string& start : {shared + "/dir/singer.dat", folder / "mine/dir/singer.dat",
                                     folder / "mine//dir/singer.dat",
                                     folder / "sub/up/dir/singer.dat", folder / "singer.dat"}) {
      write_file(real + "/singer.dat", "old");
      save_result result = save(start, "new");
      EXPECT_EQ(result, followed ? save_result::saved : save_result::cannot_open) << start;
      EXPECT_EQ(file_bytes(real + "/singer.dat"), followed ? "new" : "old") << start;
      unlink((real + "/singer.dat").c_str());
      unlink((real + "/singer.dat.bak").c_str());
    }
    EXPECT_TRUE(folder_entries(real).empty());
  }
}

// Another user plants a link at the name of a folder on the way, over and
// over, while the saves go that way. In a shared folder (sticky, open to
// all), the name "rep" is at one moment root's own folder, moved there and
// away again, at another the user nobody's link to another folder, and at
// another nothing at all. Every save lands in root's folder or is refused;
// none ever goes where the link points, however the name changes between
// the save's steps.
TEST(PosixFileSystem, AFolderLinkPlantedAtOnceWithSavesNeverSteersOne) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant the link as another user";
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) GTEST_SKIP() << "there is no user nobody to plant the link";
  scratch_folder folder(scratch_place::shared);
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);  // the way to the shared folder
  std::string shared = folder / "st", elsewhere = folder / "vdir", rep = shared + "/rep",
              away = shared + "/away";
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(away.c_str(), 0755), 0);
  int real = open(away.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);  // root's folder, wherever
  ASSERT_GE(real, 0);

  pid_t planter = fork();
  ASSERT_GE(planter, 0);
  if (planter == 0) {
    alarm(30);  // ended by the test, or else by this
    if (setgroups(0, nullptr) != 0 || setgid(entry->pw_gid) != 0 || setuid(entry->pw_uid) != 0) {
      _exit(1);
    }
    for (;;) {
      symlink(elsewhere.c_str(), rep.c_str());
      unlink(rep.c_str());
    }
  }
  std::atomic<bool> saving{true};
  std::thread mover([&] {
    while (saving) {
      if (renameat2(AT_FDCWD, away.c_str(), AT_FDCWD, rep.c_str(), RENAME_NOREPLACE) == 0) {
        std::this_thread::yield();
        renameat2(AT_FDCWD, rep.c_str(), AT_FDCWD, away.c_str(), RENAME_NOREPLACE);
      }
    }
  });
  int saved = 0, refused = 0;
  const auto stop_at = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int n = 0; n < 1000 && std::chrono::steady_clock::now() < stop_at; ++n) {
    std::string bytes = "save " + std::to_string(n);
    save_result result =
        replace_file(native_file_system(), (rep + "/out.xlsx").c_str(), bytes.data(), bytes.size());
    if (result == save_result::saved) {
      ++saved;
      char got[32] = {};
      int fd = openat(real, "out.xlsx", O_RDONLY | O_CLOEXEC);
      ssize_t size = fd >= 0 ? read(fd, got, sizeof got - 1) : -1;
      if (fd >= 0) close(fd);
      EXPECT_EQ(std::string(got, size > 0 ? std::size_t(size) : 0), bytes) << "save " << n;
    } else {
      ++refused;
      EXPECT_EQ(result, save_result::cannot_open) << "save " << n;
    }
  }
  saving = false;
  mover.join();
  kill(planter, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(planter, &status, 0), planter);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the planter could not start";
  close(real);
  EXPECT_EQ(folder_entries(elsewhere), std::set<std::string>{})
      << saved << " saves saved, " << refused << " refused";
  for (const std::string& name : {rep, away}) {
    struct stat st;
    if (lstat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      std::set<std::string> names = folder_entries(name);
      names.erase("out.xlsx");
      names.erase("out.xlsx.bak");
      EXPECT_EQ(names, std::set<std::string>{}) << "left in root's folder";
    }
  }
}

// The replaced file is kept as the .bak: the very same file, with its
// permissions and owner. Whatever was at that name before is replaced,
// never written through.
TEST(PosixFileSystem, TheReplacedFileIsKeptAsItsBak) {
  scratch_folder folder;
  std::string target = folder / "singer.dat", bak = folder / "singer.dat.bak";
  write_file(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0604), 0);
  const passwd* entry = getpwnam("nobody");
  bool root = geteuid() == 0 && entry != nullptr;
  if (root) {
    ASSERT_EQ(chown(target.c_str(), entry->pw_uid, entry->pw_gid), 0);
  }
  write_file(folder / "other", "another file");
  ASSERT_EQ(symlink("other", bak.c_str()), 0);
  ino_t old_file = status_of(target).st_ino;
  ASSERT_EQ(save(target, "new"), save_result::saved);
  EXPECT_EQ(file_bytes(target), "new");
  EXPECT_EQ(file_bytes(bak), "old");
  EXPECT_EQ(file_bytes(folder / "other"), "another file");
  struct stat st = status_of(bak);
  EXPECT_EQ(st.st_ino, old_file);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(st.st_uid, entry->pw_uid);
  }
  EXPECT_EQ(folder_entries(folder.path()),
            (std::set<std::string>{"other", "singer.dat", "singer.dat.bak"}));

  // A .bak that is already the file itself, as a save leaves it when it
  // fails after keeping the file: moving a further name onto it does
  // nothing, and that name is removed too.
  unlink(bak.c_str());
  ASSERT_EQ(link(target.c_str(), bak.c_str()), 0);
  ASSERT_EQ(save(target, "newer"), save_result::saved);
  EXPECT_EQ(file_bytes(target), "newer");
  EXPECT_EQ(file_bytes(bak), "new");
  EXPECT_EQ(folder_entries(folder.path()),
            (std::set<std::string>{"other", "singer.dat", "singer.dat.bak"}));
}

TEST(PosixFileSystem, OnlyAPlainFileIsReplaced) {
  scratch_folder folder;
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);
  ASSERT_EQ(symlink("/dev/null", (folder / "device").c_str()), 0);
  for (const char* name : {"pipe", "folder", "device"}) {
    EXPECT_EQ(save(folder / name, "new"), save_result::cannot_open) << name;
  }
  EXPECT_EQ(folder_entries(folder.path()), (std::set<std::string>{"device", "folder", "pipe"}));
  EXPECT_EQ(save(folder / "missing/singer.dat", "new"), save_result::cannot_open);
}

TEST(PosixFileSystem, PermissionsAreCarriedAndAHardLinkIsNotKept) {
  scratch_folder folder;
  std::string target = folder / "singer.dat";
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

// What a user in `groups` may do with a file, by its bits alone.
unsigned rights_of(uid_t user, const std::vector<gid_t>& groups, const struct stat& st) {
  if (user == st.st_uid) return (st.st_mode >> 6) & 07;
  if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end()) {
    return (st.st_mode >> 3) & 07;
  }
  return st.st_mode & 07;
}

// Until the new file has the replaced file's permissions, owner and group,
// it lets no one do what the replaced file's bits would not let them do:
// not the members of its own group (the process's group, or a set-group-ID
// folder's), not the replaced file's owner where that is another user, and
// not all others. The saving user, who owns the new file, wrote it. When
// the test runs as root, the file replaced is another group's, another
// user's, or in a set-group-ID folder of a third group; otherwise it is the
// user's own.
TEST(PosixFileSystem, ANewFileLetsNoOneDoMoreThanTheFileItReplacesUntilItHasItsPermissions) {
  const bool root = geteuid() == 0;
  const passwd* entry = getpwnam("nobody");
  const uid_t me = geteuid(), other_user = entry != nullptr ? entry->pw_uid : 65534;
  const gid_t my_group = getegid(), other_group = my_group == 4 ? 5 : 4, third_group = 7;
  struct {
    const char* what;
    bool another_user, another_group, set_group_folder;
  } places[] = {
      {"the user's own", false, false, false},
      {"of another group", false, true, false},
      {"another user's, of another group", true, true, false},
      {"of another group, in a set-group-ID folder of a third", false, true, true},
  };
  const mode_t modes[] = {0644, 0640,  0604,  0600, 0664, 0660, 0666, 0620,
                          0602, 02664, 04755, 0460, 0406, 0444, 0064};
  for (const auto& place : places) {
    if (!root && (place.another_user || place.another_group)) continue;
    for (mode_t mode : modes) {
      if (!root && (mode & 0200) == 0) continue;  // the user could not write it
      char octal[8];
      std::snprintf(octal, sizeof octal, "%04o", unsigned(mode));
      std::string what = std::string(place.what) + ", mode " + octal;
      scratch_folder folder;
      if (place.set_group_folder) {
        ASSERT_EQ(chown(folder.path().c_str(), static_cast<uid_t>(-1), third_group), 0);
        ASSERT_EQ(chmod(folder.path().c_str(), 02755), 0);
      }
      std::string target = folder / "singer.dat";
      write_file(target, "old");
      uid_t owner = place.another_user ? other_user : me;
      gid_t group = place.another_group ? other_group : my_group;
      if (root) {
        ASSERT_EQ(chown(target.c_str(), owner, group), 0);
      }
      ASSERT_EQ(chmod(target.c_str(), mode), 0);
      struct stat before = status_of(target);

      seeded_file_system files(seed);
      ASSERT_EQ(save_with(files, target, "new"), save_result::saved) << what;
      ASSERT_FALSE(files.new_file.empty()) << what;
      for (const struct stat& now : files.new_file) {
        for (uid_t user : {owner, uid_t(12345)}) {
          if (user == now.st_uid) continue;  // the saving user
          for (unsigned in = 0; in < 8; ++in) {
            std::vector<gid_t> groups;
            if (in & 1) groups.push_back(group);
            if (in & 2) groups.push_back(now.st_gid);
            if (in & 4) groups.push_back(54321);
            unsigned more = rights_of(user, groups, now) & ~rights_of(user, groups, before);
            EXPECT_EQ(more, 0u) << what << ": the new file, " << std::oct << now.st_mode
                                << " of group " << std::dec << now.st_gid << ", lets user " << user
                                << " in " << in << " do more";
          }
        }
      }
      struct stat after = status_of(target);
      EXPECT_EQ(after.st_mode & 07777, mode) << what;
      EXPECT_EQ(after.st_uid, owner) << what;
      EXPECT_EQ(after.st_gid, group) << what;
    }
  }
}

// Saves one after another in one run, and processes saving the same file at
// once, one of them forked from another that had saved before. Each save
// takes temporary names of its own, never one that another save took or
// left.
TEST(PosixFileSystem, SavesInOneRunAndProcessesSavingAtOnceNeverShareATemporaryName) {
  scratch_folder folder;
  std::string target = folder / "singer.dat";
  write_file(target, "old");
  std::vector<std::string> names;
  {
    seeded_file_system first(std::nullopt);
    ASSERT_EQ(save_with(first, target, "first"), save_result::saved);
    names = first.made;
  }
  const int children = 3, saves = 40;
  int pipes[children];
  pid_t pids[children];
  for (int i = 0; i < children; ++i) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pids[i] = fork();
    ASSERT_GE(pids[i], 0);
    if (pids[i] == 0) {
      close(ends[0]);
      seeded_file_system files(std::nullopt);
      std::string report;
      for (int n = 0; n < saves; ++n) {
        if (save_with(files, target, "child " + std::to_string(i)) != save_result::saved) {
          report += "failed\n";
        }
      }
      if (files.taken != 0) report += "taken\n";
      for (const std::string& name : files.made) report += name + "\n";
      bool sent = write(ends[1], report.data(), report.size()) == ssize_t(report.size());
      _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    pipes[i] = ends[0];
  }
  seeded_file_system mine(std::nullopt);
  for (int n = 0; n < saves; ++n) {
    EXPECT_EQ(save_with(mine, target, "parent"), save_result::saved);
  }
  EXPECT_EQ(mine.taken, 0);
  names.insert(names.end(), mine.made.begin(), mine.made.end());
  for (int i = 0; i < children; ++i) {
    std::string report;
    char piece[4096];
    ssize_t got;
    while ((got = read(pipes[i], piece, sizeof piece)) > 0) report.append(piece, size_t(got));
    close(pipes[i]);
    int status = 0;
    ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << i;
    for (std::size_t at = 0, end; (end = report.find('\n', at)) != std::string::npos;
         at = end + 1) {
      std::string line = report.substr(at, end - at);
      EXPECT_NE(line, "failed") << "a save of child " << i;
      EXPECT_NE(line, "taken") << "child " << i << " found a name taken";
      names.push_back(line);
    }
  }
  // Each save made a name for its new file and one for the .bak.
  EXPECT_EQ(names.size(), std::size_t(2 * (1 + saves * (children + 1))));
  std::set<std::string> apart(names.begin(), names.end());
  EXPECT_EQ(apart.size(), names.size()) << "a temporary name was made twice";
  EXPECT_EQ(folder_entries(folder.path()), (std::set<std::string>{"singer.dat", "singer.dat.bak"}));
}

// A write by a process that is not root clears a file's set-id bits, but a
// save by the file's owner keeps them all the same. When the test runs as
// root, the save runs in a child process as the user nobody.
TEST(PosixFileSystem, SetIdBitsAreKeptWhenTheOwnerSaves) {
  uid_t user = geteuid();
  if (user == 0) {
    const passwd* entry = getpwnam("nobody");
    if (entry == nullptr) GTEST_SKIP() << "there is no user nobody to save as";
    user = entry->pw_uid;
  }
  scratch_folder folder(scratch_place::shared);
  std::string target = folder / "singer.dat";
  for (mode_t mode : {04755, 02775, 06770}) {
    write_file(target, "old");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    if (geteuid() == 0) {
      ASSERT_EQ(chown(folder.path().c_str(), user, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chown(target.c_str(), user, static_cast<gid_t>(-1)), 0);
      ASSERT_EQ(chmod(target.c_str(), mode), 0);  // the bits a change of owner cleared
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        bool saved = setgroups(0, nullptr) == 0 && setuid(user) == 0 &&
                     save(target, "new") == save_result::saved;
        _exit(saved ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saved as nobody";
    } else {
      ASSERT_EQ(save(target, "new"), save_result::saved);
    }
    EXPECT_EQ(file_bytes(target), "new");
    EXPECT_EQ(status_of(target).st_mode & 07777, mode) << std::oct << mode;
    unlink(target.c_str());
    unlink((target + ".bak").c_str());
  }
}

// Catches and counts SIGHUP while a test runs, and puts its handling back
// as it was afterwards.
std::atomic<int> hangups{0};
class counted_hangups {
 public:
  counted_hangups() {
    hangups = 0;
    struct sigaction counting {};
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
    held_signals nested(files);
    raise(SIGHUP);
    EXPECT_EQ(hangups, 0);
  }
  EXPECT_EQ(hangups, 1);
  raise(SIGHUP);
  EXPECT_EQ(hangups, 2);
}

// While a save waits for the lock of another program that is writing the
// file in place, it can still be ended: nothing is emptied or written yet.
TEST(PosixFileSystem, WaitingForAnotherSavesLockLetsHeldSignalsThrough) {
  scratch_folder folder;
  std::string path = folder / "singer.dat";
  write_file(path, "the other save's roster");
  int other = open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  counted_hangups counted;
  pthread_t waiting = pthread_self();
  std::thread other_save([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(waiting, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    flock(other, LOCK_UN);
  });
  file_system& files = native_file_system();
  int file = -1;
  target t;
  ASSERT_TRUE(files.look(path.c_str(), t));
  {
    held_signals held(files);
    // A signal gives up the wait, with the file as it was, and acts once
    // the save lets the held signals through.
    EXPECT_EQ(files.open_existing(path.c_str(), 0, file), open_result::interrupted);
    EXPECT_EQ(hangups, 0);
  }
  EXPECT_EQ(hangups, 1);
  EXPECT_EQ(file_bytes(path), "the other save's roster");
  other_save.join();
  if (file >= 0) files.close(file);
  files.forget_target();
  close(other);
}

}  // namespace
