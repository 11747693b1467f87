#include "fuzz/posix_files_check.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files/native_file_system.h"
#include "files/replace_file.h"
#include "fuzz/require.h"

namespace {

// The names an input may put things at, relative to the names' folder (w,
// inside the scratch folder), and what its symbolic links may name. A link
// target is relative to the link's folder, but one that starts with "/"
// starts from the names' folder itself.
const char* const names[] = {"a",   "b",     "c", "a.bak", "s",     "s/a", "s/b", "s/a.bak",
                             "s/t", "s/t/a", "l", "l/a",   "c.bak", "s/c", "d",   "s/d"};
constexpr std::size_t name_count = sizeof names / sizeof names[0];
const char* const link_targets[] = {"a",    "b",   "c",  "s",       "s/a",       "../a",
                                    "../b", "t/a", "..", "missing", "s/missing", "a.bak",
                                    "l",    "./a", "/a", "/s/b"};
const unsigned file_modes[] = {0644, 0600, 0444, 0000, 0666, 0755,  02664, 04755,
                               0622, 0640, 0604, 0660, 0200, 06775, 0700,  0664};
const unsigned folder_modes[] = {0755, 0700, 0555, 0333, 01777, 0777, 0500, 0711};
constexpr uid_t other_user = 65534;

// Everything about what is at one name: its type, its permission bits, its
// owner and group, its inode, and its bytes or where it links.
struct entry {
  unsigned type = 0;  // S_IFREG, S_IFDIR, S_IFLNK, S_IFIFO
  unsigned mode = 0;  // permission bits
  uid_t owner = 0;
  gid_t group = 0;
  ino_t inode = 0;
  std::string bytes;  // a file's bytes, or a link's target
  bool operator==(const entry&) const = default;
};
using snapshot = std::map<std::string, entry>;

// Reads the bytes of the file at `path`. When the file cannot be opened, it
// is made readable by its owner for a moment.
std::string bytes_of(const std::string& path, unsigned mode) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && ::chmod(path.c_str(), mode | 0400) == 0) {
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ::chmod(path.c_str(), mode);
  }
  require(fd >= 0, "a file of the scratch folder can be read");
  std::string bytes;
  char piece[4096];
  ssize_t got;
  while ((got = ::read(fd, piece, sizeof piece)) > 0) {
    bytes.append(piece, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

// Adds to `into` every name under `folder` (as its path from the scratch
// folder `base`) and what is there. A folder that cannot be read is made
// readable for a moment.
void take(const std::string& base, const std::string& folder, snapshot& into) {
  std::string at = folder.empty() ? base : base + "/" + folder;
  struct stat st;
  require(::lstat(at.c_str(), &st) == 0, "a folder of the scratch folder can be looked at");
  DIR* dir = ::opendir(at.c_str());
  if (dir == nullptr && ::chmod(at.c_str(), (st.st_mode & 07777) | 0500) == 0) {
    dir = ::opendir(at.c_str());
  }
  require(dir != nullptr, "a folder of the scratch folder can be read");
  std::vector<std::string> found;
  while (dirent* d = ::readdir(dir)) {
    if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
      found.push_back(d->d_name);
    }
  }
  ::closedir(dir);
  for (const std::string& name : found) {
    std::string relative = folder.empty() ? name : folder + "/" + name;
    std::string path = base + "/" + relative;
    struct stat s;
    require(::lstat(path.c_str(), &s) == 0, "an entry can be looked at");
    entry e{s.st_mode & S_IFMT, s.st_mode & 07777u, s.st_uid, s.st_gid, s.st_ino, ""};
    if (S_ISREG(s.st_mode)) {
      e.bytes = bytes_of(path, e.mode);
    } else if (S_ISLNK(s.st_mode)) {
      char link[PATH_MAX];
      ssize_t size = ::readlink(path.c_str(), link, sizeof link);
      require(size >= 0, "a link can be read");
      e.bytes.assign(link, static_cast<std::size_t>(size));
    }
    into[relative] = e;
    if (S_ISDIR(s.st_mode)) take(base, relative, into);
  }
  ::chmod(at.c_str(), st.st_mode & 07777);
}

snapshot take(const std::string& base) {
  snapshot s;
  take(base, "", s);
  return s;
}

void remove_all(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    ::chmod(path.c_str(), 0700);
    if (DIR* dir = ::opendir(path.c_str())) {
      std::vector<std::string> found;
      while (dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
          found.push_back(d->d_name);
        }
      }
      ::closedir(dir);
      for (const std::string& name : found) remove_all(path + "/" + name);
    }
    ::rmdir(path.c_str());
  } else {
    ::unlink(path.c_str());
  }
}

// Returns where a save of `path` lands. The links are followed here one by
// one, independently of the program's own code. Returns the final path, or
// empty when the links loop (or go more than 40 deep) or a folder on the
// way is missing.
std::string landing(std::string path) {
  for (int hops = 0; hops <= 40; ++hops) {
    std::size_t slash = path.rfind('/');
    std::string folder = path.substr(0, slash), name = path.substr(slash + 1);
    char real[PATH_MAX];
    if (::realpath(folder.c_str(), real) == nullptr) return "";
    path = std::string(real) + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char link[PATH_MAX];
    ssize_t size = ::readlink(path.c_str(), link, sizeof link - 1);
    if (size < 0) return "";
    link[size] = '\0';
    path = link[0] == '/' ? std::string(link) : std::string(real) + "/" + link;
  }
  return "";
}

// Whether the folder that holds `path` is `scratch` or inside it, with
// links followed. Nothing is made outside the scratch folder, and no save
// goes outside it.
bool inside(const std::string& scratch, const std::string& path) {
  char real[PATH_MAX];
  if (::realpath(path.substr(0, path.rfind('/')).c_str(), real) == nullptr) return false;
  std::string folder = real;
  return folder == scratch || folder.compare(0, scratch.size() + 1, scratch + "/") == 0;
}

// The real file system, with a known seed for temporary names, in which
// step number `fail_at` (counting from 1) fails. When that step is a write,
// it stores `prefix` bytes before it fails.
class failing_files final : public file_system {
 public:
  bool look(const char* path, target& t) override { return !fails("look") && real_.look(path, t); }
  // The seed that the planted names were made with, or the real one when no
  // names are planted.
  std::uint64_t name_seed() override { return real_seed ? real_.name_seed() : 42; }
  void hold_signals() override { real_.hold_signals(); }
  void release_signals() override { real_.release_signals(); }
  open_result create_new(const char* path, new_file_access access, int& file) override {
    return fails("create") ? open_result::failed : real_.create_new(path, access, file);
  }
  open_result create_replacing(const char* path, const target& t, int& file) override {
    return fails("create") ? open_result::failed : real_.create_replacing(path, t, file);
  }
  open_result open_existing(const char* path, std::size_t size, int& file) override {
    if (fails("open")) return open_result::failed;
    open_result opened = real_.open_existing(path, size, file);
    in_place = in_place || opened == open_result::opened;
    return opened;
  }
  open_result link_new(const char* existing, const char* path) override {
    return fails("link") ? open_result::failed : real_.link_new(existing, path);
  }
  open_result open_to_read(const char* path, int& file) override {
    return fails("open_to_read") ? open_result::failed : real_.open_to_read(path, file);
  }
  aside_result move_aside(const char* from, const char* to) override {
    return fails("move_aside") ? aside_result::failed : real_.move_aside(from, to);
  }
  void forget_target() override { real_.forget_target(); }
  bool copy(int from, int file) override {
    return !fails("copy") && real_.copy(from, file);
  }
  bool write(int file, const char* data, std::size_t size) override {
    if (!fails("write")) return real_.write(file, data, size);
    real_.write(file, data, prefix < size ? prefix : size);
    return false;
  }
  bool carry_access(int file, const target& t) override {
    return !fails("carry access") && real_.carry_access(file, t);
  }
  bool sync(int file) override { return !fails("sync") && real_.sync(file); }
  bool close(int file) override {
    bool failing = fails("close");
    return real_.close(file) && !failing;
  }
  replace_result replace(const char* from, const char* to) override {
    return fails("replace") ? replace_result::failed : real_.replace(from, to);
  }
  bool sync_folder(const char* path) override {
    return !fails("sync folder") && real_.sync_folder(path);
  }
  void remove(const char* path) override { real_.remove(path); }

  int fail_at = 0;
  std::size_t prefix = 0;
  bool real_seed = false;
  const char* failed = nullptr;  // the step made to fail, if one was
  bool in_place = false;         // the target was opened to be written in place

 private:
  bool fails(const char* step) {
    if (++steps_ != fail_at) return false;
    failed = step;
    return true;
  }
  file_system& real_ = native_file_system();
  int steps_ = 0;
};

// Hands out the input's bytes in turn, and zeros once they run out.
struct bytes_in {
  const unsigned char* at;
  std::size_t left;
  unsigned next() {
    if (left == 0) return 0;
    --left;
    return *at++;
  }
};

// When `as_other` is set, runs as the other user from construction until
// destruction.
class saving_user {
 public:
  explicit saving_user(bool as_other) : switched_(as_other) {
    if (!switched_) return;
    int count = ::getgroups(0, nullptr);
    require(count >= 0, "root's groups can be read");
    groups_.resize(static_cast<std::size_t>(count));
    require(::getgroups(count, groups_.data()) == count, "root's groups can be read");
    require(
        ::setgroups(0, nullptr) == 0 && ::setegid(other_user) == 0 && ::seteuid(other_user) == 0,
        "root becomes the other user");
  }
  ~saving_user() {
    if (!switched_) return;
    require(
        ::seteuid(0) == 0 && ::setegid(0) == 0 && ::setgroups(groups_.size(), groups_.data()) == 0,
        "the other user becomes root again");
  }

 private:
  bool switched_;
  std::vector<gid_t> groups_;
};

// Builds what the input describes in `base`. When the process is root,
// each name belongs to the saving user or, where the input says so, to the
// other user.
void build(const std::string& scratch, const std::string& base, bytes_in& in, unsigned operations,
           bool root, bool save_as_other) {
  std::vector<std::pair<std::string, unsigned>> folders;  // their modes, set last
  std::vector<std::pair<std::string, bool>> made;         // another user's or not
  for (unsigned i = 0; i < operations; ++i) {
    unsigned kind = in.next(), which = in.next(), arg = in.next();
    std::string path = base + "/" + names[which % name_count];
    bool others = (arg & 0x80) != 0;
    if (!inside(scratch, path)) continue;
    bool done = false;
    switch (kind % 8) {
      case 1: {
        const char* to = link_targets[arg % (sizeof link_targets / sizeof link_targets[0])];
        std::string target = to[0] == '/' ? base + to : to;
        done = ::symlink(target.c_str(), path.c_str()) == 0;
        break;
      }
      case 2:
        done = ::mkdir(path.c_str(), 0700) == 0;
        if (done) folders.push_back({path, folder_modes[arg & 7]});
        break;
      case 3: {
        std::string existing = base + "/" + names[arg % name_count];
        done = inside(scratch, existing) && ::link(existing.c_str(), path.c_str()) == 0;
        break;
      }
      case 4:
        done = ::mkfifo(path.c_str(), 0644) == 0;
        break;
      default: {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) break;
        std::string bytes;
        for (unsigned n = in.next() % 80; n > 0; --n) bytes += static_cast<char>(in.next());
        require(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
                "a file of the scratch folder is written");
        ::close(fd);
        ::chmod(path.c_str(), file_modes[arg & 15]);
        done = true;
      }
    }
    if (done) made.push_back({path, others});
  }
  // Gives each name its owner: the saving user, or the other user where the
  // input says so.
  if (root) {
    uid_t own = save_as_other ? other_user : 0, theirs = save_as_other ? 0 : other_user;
    if (save_as_other) {
      ::lchown(base.c_str(), own, own);
      ::lchown(base.substr(0, base.rfind('/')).c_str(), own, own);
    }
    for (const auto& [path, others] : made) {
      uid_t owner = others ? theirs : own;
      struct stat st;
      if (::lstat(path.c_str(), &st) == 0) {
        unsigned mode = st.st_mode & 07777;
        ::lchown(path.c_str(), owner, owner);
        if (!S_ISLNK(st.st_mode)) ::chmod(path.c_str(), mode);  // restores set-id bits
      }
    }
  }
  for (auto at = folders.rbegin(); at != folders.rend(); ++at) {
    ::chmod(at->first.c_str(), at->second);
  }
}

}  // namespace

void check_posix_save(const unsigned char* data, std::size_t size) {
  static const bool root = [] {
    ::umask(022);
    return ::geteuid() == 0;
  }();
  bytes_in in{data, size};
  unsigned fault = in.next(), save_at = in.next(), plants = in.next(), prefix = in.next();
  unsigned operations = in.next() % 16;
  bool save_as_other = root && (fault & 0x80) != 0;

  const char* tmp = std::getenv("TMPDIR");
  std::string folder =
      std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/fuzz-posix-files.XXXXXX";
  require(::mkdtemp(folder.data()) != nullptr, "a scratch folder is made");
  char real[PATH_MAX];
  require(::realpath(folder.c_str(), real) != nullptr, "the scratch folder has a path");
  // The names are one folder down, so that a link up ("../a") stays inside
  // the scratch folder, all of which is compared.
  std::string scratch = real, base = scratch + "/w";
  require(::mkdir(base.c_str(), 0700) == 0, "the names' folder is made");

  build(scratch, base, in, operations, root, save_as_other);
  std::string path = base + "/" + names[save_at % name_count];
  std::string lands = landing(path);
  if (!lands.empty() && !inside(scratch, lands)) {  // a link leads up and out
    remove_all(scratch);
    return;
  }
  // Plants files, folders and dangling links at the save's first temporary
  // names, or at those of its .bak.
  if (!lands.empty()) {
    std::string kept = lands + ".bak";
    std::uint64_t seed = 42;
    unsigned count = plants & 0x7f;
    for (unsigned attempt = 0; attempt < count && attempt < temporary_name_attempts; ++attempt) {
      char name[file_path_capacity];
      temporary_name(plants & 0x80 ? kept.c_str() : lands.c_str(), seed, static_cast<int>(attempt),
                     name, sizeof name);
      if (attempt % 3 == 0) {
        int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
      } else if (attempt % 3 == 1) {
        ::mkdir(name, 0755);
      } else {
        ::symlink("nowhere", name);
      }
      if (save_as_other) ::lchown(name, other_user, other_user);
    }
  }
  std::string roster(reinterpret_cast<const char*>(in.at), in.left);

  snapshot before = take(scratch);
  bool inside = lands.compare(0, scratch.size() + 1, scratch + "/") == 0;
  std::string relative = inside ? lands.substr(scratch.size() + 1) : "";
  std::string relative_bak = relative + ".bak";
  const entry* old = before.count(relative) ? &before[relative] : nullptr;
  failing_files files;
  files.fail_at = static_cast<int>(fault & 0x7f);
  files.prefix = prefix;
  files.real_seed = plants == 0;
  save_result result;
  {
    saving_user as(save_as_other);
    result = replace_file(files, path.c_str(), roster.data(), roster.size());
  }
  snapshot after = take(scratch);
  remove_all(scratch);

  if (lands.empty() || (old != nullptr && old->type != S_IFREG)) {
    require(result == save_result::cannot_open,
            "a folder, pipe, link loop or missing folder is refused");
  }
  if (result == save_result::saved) {
    require(inside, "a save lands in the scratch folder");
    require(after.count(relative) && after[relative].type == S_IFREG, "the saved name is a file");
    const entry& now = after[relative];
    require(now.bytes == roster, "the saved file holds exactly the roster");
    if (old != nullptr) {
      unsigned mode = now.group == old->group ? old->mode : old->mode & ~070u;
      // A file written in place by a process that is not root loses its
      // set-id bits, because the kernel clears them on a write.
      bool set_id_cleared =
          files.in_place && (root ? save_as_other : true) && now.mode == (mode & ~06000u);
      require(now.mode == mode || set_id_cleared, "the saved file keeps its mode");
      if (!save_as_other)
        require(now.owner == old->owner && now.group == old->group,
                "the saved file keeps its owner and group");
    } else {
      require(now.mode == 0644, "a new file has the usual mode");
    }
  }
  bool folder_sync_failed =
      files.failed != nullptr && std::strcmp(files.failed, "sync folder") == 0;
  // Every other name is as it was: links, folders, files and planted
  // names. A file's other hard links keep the old bytes unless the file was
  // written in place. Nothing is new but the file and its .bak.
  for (const auto& [name, now] : after) {
    if (!before.count(name)) {
      require(name == relative || name == relative_bak, "no temporary file is left");
      continue;
    }
    if (name == relative) continue;
    bool same_file_as_old = old != nullptr && before[name].inode == old->inode;
    if (name == relative_bak) {
      if (old == nullptr || (result != save_result::saved && !folder_sync_failed) ||
          files.in_place) {
        // (A save that writes in place, because a sticky folder keeps
        // another user's file from being replaced, first keeps a copy, so
        // the .bak may hold the old bytes.)
        require(now == before[name] ||
                    (old != nullptr && now.type == S_IFREG && now.bytes == old->bytes),
                "the .bak kept as it was");
      }
      continue;
    }
    if (files.in_place && same_file_as_old) continue;
    require(now == before[name], "every other name is as it was");
  }
  for (const auto& [name, was] : before) {
    require(after.count(name), "no name is removed");
  }
  if (result == save_result::saved && old != nullptr && !files.in_place) {
    require(after.count(relative_bak), "the replaced file is kept as .bak");
    const entry& bak = after[relative_bak];
    require(bak.type == S_IFREG && bak.bytes == old->bytes,
            "the .bak is the replaced file, byte for byte");
    if (!save_as_other) {
      require(bak.mode == old->mode && bak.owner == old->owner && bak.group == old->group,
              "the .bak has the replaced file's mode and owner");
    }
  }
  if (result == save_result::cannot_open || result == save_result::write_failed) {
    if (!folder_sync_failed) {
      require(!old == !after.count(relative), "after a failure the file is there as it was");
      if (old != nullptr) require(after[relative] == *old, "after a failure the file is unchanged");
    }
  }
  if (result == save_result::in_place_failed) {
    require(files.in_place && after.count(relative), "only a save in place leaves a file partial");
    const std::string& partial = after[relative].bytes;
    require(roster.compare(0, partial.size(), partial) == 0,
            "a partial file is the roster's start");
  }
}
