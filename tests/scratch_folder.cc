#include "tests/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// Scratch folders live in the build tree, never beside the sources. Where
// the build names no folder for them, they go in TMPDIR (or else /tmp).
// Shared ones always go in /tmp.
std::string scratch_base(scratch_place place) {
  if (place == scratch_place::shared) return "/tmp";
#ifdef SINGER_TEST_SCRATCH
  return SINGER_TEST_SCRATCH;
#else
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
#endif
}

const char scratch_prefix[] = "singer-test-";

// Returns the id of the process that made the scratch folder `name`
// (which is named singer-test-PID-...), or 0 if `name` is not the name of
// a scratch folder.
pid_t owner_of(const std::string& name) {
  if (name.compare(0, sizeof scratch_prefix - 1, scratch_prefix) != 0) return 0;
  pid_t pid = 0;
  std::size_t at = sizeof scratch_prefix - 1;
  for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < 100000000; ++at) {
    pid = pid * 10 + (name[at] - '0');
  }
  return at < name.size() && name[at] == '-' ? pid : 0;
}

// Removes the scratch folders in `base` whose processes are gone. Other
// test processes may be running at the same time, with their folders in
// the same places. So a process that is still running (or one that this
// process may not signal) keeps its folders, whatever they hold.
void remove_stale_scratch_folders(const std::string& base) {
  for (const std::string& name : folder_entries(base)) {
    pid_t owner = owner_of(name);
    if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) remove_tree(base + "/" + name);
  }
}

}  // namespace

scratch_folder::scratch_folder(scratch_place place) {
  static const bool cleared = [] {
    for (scratch_place each : {scratch_place::build_tree, scratch_place::shared}) {
      remove_stale_scratch_folders(scratch_base(each));
    }
    return true;
  }();
  (void)cleared;
  std::string base = scratch_base(place);
#ifdef SINGER_TEST_SCRATCH
  if (place == scratch_place::build_tree) mkdir(base.c_str(), 0755);
#endif
  path_ = base + "/" + scratch_prefix + std::to_string(getpid()) + "-XXXXXX";
  if (mkdtemp(path_.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed in " << base;
}

scratch_folder::~scratch_folder() {
  if (path_.find("XXXXXX") != std::string::npos) return;  // the folder was never made
  remove_tree(path_);
}

namespace {

int open_up(const char* path, const struct stat* st, int kind, FTW*) {
  if (kind == FTW_D || kind == FTW_DP) chmod(path, (st->st_mode & 07777) | 0700);
  return 0;
}

int remove_entry(const char* path, const struct stat*, int, FTW*) {
  std::remove(path);
  return 0;
}

}  // namespace

void remove_tree(const std::string& path) {
  // Folders that a test made unwritable are opened up first, so that what
  // they hold can be removed.
  nftw(path.c_str(), open_up, 16, FTW_PHYS);
  nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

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

// Reads under a shared lock on the file, the lock that a save in place
// holds (exclusively) while it empties and writes the file. Without it, a
// read that takes several calls could get the start of one save's roster
// and the rest of the next one's.
std::string file_bytes(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "<missing>";
  int locked;
  do {
    locked = flock(fd, LOCK_SH);
  } while (locked != 0 && errno == EINTR);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return bytes;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

struct stat status_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}
