// Files on POSIX systems, through the file descriptors themselves.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "files/native_file_system.h"
#include "files/posix_lock.h"
#include "files/posix_process.h"
#include "files/posix_walk.h"
#include "files/room_check.h"

namespace {

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif

// The signals that ask a program to end.
sigset_t ending_signals() {
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  sigaddset(&ending, SIGQUIT);
  return ending;
}

// Blocks the signals that ask a program to end, keeping the mask from
// before in `before` (if not null).
void block_ending_signals(sigset_t* before) {
  sigset_t ending = ending_signals();
  sigprocmask(SIG_BLOCK, &ending, before);
}

int open_retrying(int folder, const char* name, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::openat(folder, name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

open_result open_error() {
  switch (errno) {
    case EEXIST:
      return open_result::name_taken;
    case EACCES:
    case EPERM:
      return open_result::not_allowed;
    default:
      return open_result::failed;
  }
}

// Whether the file system of the open file `fd` has room for `size` bytes
// in it, counting the blocks the file holds now, which emptying it gives
// back, and whether the process may write a file that long. Root may also
// use the blocks kept for it.
bool room_for(int fd, std::size_t size) {
  struct statvfs fs;
  struct stat st;
  if (::fstatvfs(fd, &fs) != 0 || ::fstat(fd, &st) != 0) return false;
  file_system_room room;
  room.block_size = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  room.total_blocks = fs.f_blocks;
  room.free_blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  std::uint64_t held = st.st_blocks > 0 ? static_cast<std::uint64_t>(st.st_blocks) * 512u : 0;
  // A file size limit (a shell's ulimit -f) would cut the file part way.
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur) {
    return false;
  }
  return has_room(room, held, size);
}

// Flushes the whole file system that holds the file `name` in `folder`, and
// with it the entries of every folder. This is for a folder that may be
// written and searched but not read (0333): the folder itself cannot be
// opened to be flushed, though the file just moved into it can. The file is
// opened for reading or, where it may only be written (0200), for writing.
bool sync_file_system_of(int folder, const char* name) {
#ifdef __linux__
  constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open_retrying(folder, name, O_RDONLY | flags, 0);
  if (fd < 0 && errno == EACCES) fd = open_retrying(folder, name, O_WRONLY | flags, 0);
  if (fd < 0) return false;
  struct stat st;
  bool synced = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::syncfs(fd) == 0;
  ::close(fd);
  return synced;
#else
  (void)folder;  // no call here flushes a folder that cannot be opened
  (void)name;
  return false;
#endif
}

class posix_file_system final : public file_system {
 public:
  posix_file_system() {
    // A write past the shell's file size limit (ulimit -f) fails, as on a
    // full disk, rather than ending the program.
    signal(SIGXFSZ, SIG_IGN);
  }

  // The way to the file is walked once, here; the folder it ends at is
  // held, and every later step is taken in it by name.
  bool look(const char* path, target& t) override {
    forget_target();
    walk_end end;
    if (!walk(path, end)) return false;
    std::memcpy(t.path, end.path, std::strlen(end.path) + 1);
    folder_ = end.folder;
    folder_length_ = end.name_at;
    std::memcpy(folder_path_, end.path, folder_length_);
    if (!end.exists) {
      t.kind = target_kind::missing;  // also the file a dangling link names
      return true;
    }
    if (!S_ISREG(end.status.st_mode)) {
      t.kind = target_kind::other;
      return true;
    }
    t.kind = target_kind::file;
    t.mode = end.status.st_mode & 07777;
    t.owner = end.status.st_uid;
    t.group = end.status.st_gid;
    // The mode answers for the file's owner. Root may write any file (a
    // read-only file system refuses the save's own file just as it would
    // refuse this one).
    uid_t me = ::geteuid();
    t.writable = me == 0 ? true
                 : end.status.st_uid == me
                     ? (end.status.st_mode & S_IWUSR) != 0
                     : ::faccessat(folder_, t.path + folder_length_, W_OK, AT_EACCESS) == 0;
    return true;
  }

  void forget_target() override {
    if (folder_ >= 0) ::close(folder_);
    if (readable_folder_ >= 0) ::close(readable_folder_);
    folder_ = readable_folder_ = -1;
    folder_length_ = 0;
  }

  std::uint64_t name_seed() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<std::uint64_t>(this_process()) << 32) ^
           static_cast<std::uint64_t>(now.tv_sec) * 1000000000u ^
           static_cast<std::uint64_t>(now.tv_nsec);
  }

  void hold_signals() override {
    if (holds_++ == 0) block_ending_signals(&before_hold_);
  }

  void release_signals() override {
    if (holds_ == 0 || --holds_ > 0) return;
    sigprocmask(SIG_SETMASK, &before_hold_, nullptr);  // a signal held until now acts
  }

  open_result create_new(const char* path, new_file_access access, int& file) override {
    return create(path, access == new_file_access::owner ? 0600 : 0666, file);
  }

  // Until carry_access has run, the new file belongs to the process, which
  // may not be the target's owner, and to a group that may not be the
  // target's either (a set-group-ID folder gives its own group). So the new
  // file's owner gets the rights of the target's owner, and its group and
  // all others get only the rights that the target gives alike to its
  // owner, its group and all others. A target of 644 therefore needs no
  // change of mode; for a target of 640 the new file is made 600, and gets
  // its group's rights once its group is the target's. The set-id bits come
  // with carry_access, once the bytes are written.
  open_result create_replacing(const char* path, const target& t, int& file) override {
    mode_t bits = static_cast<mode_t>(t.mode);
    mode_t alike = (bits >> 6) & (bits >> 3) & bits & 07;
    return create(path, (bits & 0700) | alike << 3 | alike, file);
  }

  open_result open_existing(const char* path, std::size_t size, int& file) override {
    const char* name = in_folder(path);
    if (name == nullptr) return open_result::failed;
    // Do not block on a pipe put there since the file was looked at.
    file = open_retrying(folder_, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (file < 0) return open_error();
    // The file is emptied only once no other save is writing it in place.
    // Two saves at once take turns, each writing its whole roster (the lock
    // is let go with the close).
    open_result result = locked(file, LOCK_EX);
    // The file is not emptied for bytes that cannot fit.
    if (result == open_result::opened) {
      result = !room_for(file, size)     ? open_result::no_room
               : ::ftruncate(file, 0) != 0 ? open_result::failed
                                           : open_result::opened;
    }
    if (result != open_result::opened) {
      ::close(file);
      file = -1;
    }
    return result;
  }

  open_result link_new(const char* existing, const char* path) override {
    const char* from = in_folder(existing);
    const char* name = in_folder(path);
    if (from == nullptr || name == nullptr) return open_result::failed;
    // A sticky folder lets no one but the file's owner, the folder's owner
    // and root move or remove a name of the file, so a further name made
    // there for another user's file could never be removed again. Root may
    // move or remove any name, and the file's owner may move or remove its
    // own, so neither looks at the folder (nor root at the file). The
    // effective user is looked up each time, as a process may change it
    // between saves.
    struct stat st;
    uid_t me = ::geteuid();
    if (me != 0) {
      if (::fstatat(folder_, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return open_result::failed;
      if (st.st_uid != me) {
        struct stat folder_st;
        if (::fstat(folder_, &folder_st) != 0) return open_result::failed;
        if ((folder_st.st_mode & S_ISVTX) && folder_st.st_uid != me)
          return open_result::not_allowed;
      }
    }
    // While the link is made, another save may replace the file, and the
    // file it replaced may lose its last name. The link then fails as if
    // there were no file, and is made again, to the file that is there now.
    int made = -1;
    for (int tries = 0; tries < 100 && made != 0; ++tries) {
      made = ::linkat(folder_, from, folder_, name, 0);
      if (made != 0 && (errno != ENOENT || ::fstatat(folder_, from, &st, AT_SYMLINK_NOFOLLOW) != 0))
        break;
    }
    if (made == 0) return open_result::opened;
    switch (errno) {
      case EEXIST:
        return open_result::name_taken;
      case EPERM:  // a file system without hard links, or a file of another user's
      case EMLINK:
      case EXDEV:
      case EOPNOTSUPP:
        return open_result::not_allowed;
      default:
        return open_result::failed;
    }
  }

  open_result open_to_read(const char* path, int& file) override {
    const char* name = in_folder(path);
    if (name == nullptr) return open_result::failed;
    int fd = open_retrying(folder_, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) return open_result::failed;
    struct stat st;
    // The file is read whole, never while a save is writing it in place.
    open_result result = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ? open_result::failed
                                                                        : locked(fd, LOCK_SH);
    if (result != open_result::opened) {
      ::close(fd);
      return result;
    }
    file = fd;
    return open_result::opened;
  }

  bool copy(int from, int file) override {
    char piece[64 * 1024];
    for (;;) {
      ssize_t got = ::read(from, piece, sizeof piece);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got == 0;
      if (!write(file, piece, static_cast<std::size_t>(got))) return false;
    }
  }

  aside_result move_aside(const char* from, const char* to) override {
    const char* name = in_folder(from);
    const char* aside = in_folder(to);
    if (name == nullptr || aside == nullptr) return aside_result::failed;
    struct stat st;
    if (::fstatat(folder_, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT ? aside_result::nothing_there : aside_result::failed;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return aside_result::in_the_way;
    if (::renameat2(folder_, name, folder_, aside, RENAME_NOREPLACE) == 0) {
      return aside_result::moved;
    }
    switch (errno) {
      case EEXIST:
        return aside_result::name_taken;
      case ENOENT:
        return aside_result::nothing_there;
      case EPERM:  // a sticky folder, and another user's name
      case EACCES:
      case EISDIR:
      case ENOTDIR:
        return aside_result::in_the_way;
      default:
        return aside_result::failed;
    }
  }

  bool write(int file, const char* data, std::size_t size) override {
    while (size > 0) {
      ssize_t put = ::write(file, data, size);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      data += put;
      size -= static_cast<std::size_t>(put);
    }
    return true;
  }

  bool carry_access(int file, const target& t) override {
    struct stat st;
    if (::fstat(file, &st) != 0) return false;
    uid_t owner = static_cast<uid_t>(t.owner);
    gid_t group = static_cast<gid_t>(t.group);
    // Set the owner and group where the process may give them (only the
    // group where the process belongs to it), before the mode, because a
    // change of owner may clear the set-id bits. Which change worked tells
    // what the file has now; where none did, the new file keeps the
    // process's own group.
    bool changed = false;
    if (st.st_uid != owner || st.st_gid != group) {
      changed = ::fchown(file, owner, group) == 0 ||
                (st.st_gid != group && ::fchown(file, static_cast<uid_t>(-1), group) == 0);
      if (changed) st.st_gid = group;
    }
    // A group that could not be kept gets none of the target's group
    // rights: they were the other group's, not this one's.
    mode_t mode = static_cast<mode_t>(t.mode);
    if (st.st_gid != group) mode &= static_cast<mode_t>(~070);
    // No change of mode is asked of a file system where the file has the
    // bits already and that may not take one (a FAT stick). Set-id bits
    // that a change of owner or group may have cleared are given again.
    bool has_mode = (st.st_mode & 07777) == mode && !(changed && (st.st_mode & 06000));
    return has_mode || ::fchmod(file, mode) == 0;
  }

  bool sync(int file) override {
    int done;
    do {
      done = ::fsync(file);
    } while (done != 0 && errno == EINTR);
    return done == 0;
  }

  bool close(int file) override { return ::close(file) == 0; }

  replace_result replace(const char* from, const char* to) override {
    const char* name = in_folder(from);
    const char* onto = in_folder(to);
    if (name == nullptr || onto == nullptr) return replace_result::failed;
    if (::renameat(folder_, name, folder_, onto) == 0) return replace_result::replaced;
    // A sticky folder keeps its files from everyone but their owners and
    // its own owner.
    return errno == EPERM ? replace_result::not_allowed : replace_result::failed;
  }

  bool sync_folder(const char* path) override {
    const char* name = in_folder(path);
    if (name == nullptr) return false;
    // The folder held is a handle only for finding names in it, so it is
    // opened once more to be flushed, and kept so for the rest of the save.
    if (readable_folder_ < 0) {
      readable_folder_ = open_retrying(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
      if (readable_folder_ < 0) return errno == EACCES && sync_file_system_of(folder_, name);
    }
    int done;
    do {
      done = ::fsync(readable_folder_);
    } while (done != 0 && errno == EINTR);
    // A file system that cannot sync a folder says EINVAL: there is
    // nothing more a program can do to make the entry last.
    return done == 0 || errno == EINVAL;
  }

  void remove(const char* path) override {
    const char* name = in_folder(path);
    if (name != nullptr) ::unlinkat(folder_, name, 0);
  }

 private:
  // The name of `path` in the folder held, or null if `path` is not a name
  // in it. Every path a save names after look is the target's own or one
  // made from it, in the target's folder.
  const char* in_folder(const char* path) const {
    if (folder_ < 0 || std::strlen(path) <= folder_length_) return nullptr;
    const char* name = path + folder_length_;
    if (std::strchr(name, '/') != nullptr) return nullptr;
    return std::memcmp(path, folder_path_, folder_length_) == 0 ? name : nullptr;
  }

  open_result create(const char* path, mode_t mode, int& file) {
    const char* name = in_folder(path);
    if (name == nullptr) return open_result::failed;
    file = open_retrying(folder_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return file >= 0 ? open_result::opened : open_error();
  }

  // Takes the lock `operation` on the open file, waiting a bounded time for
  // another program's lock. On a file system without locks (some network
  // ones) a file is read as singer_show reads it, with no save to wait for,
  // but no file is written in place: nothing would keep two such saves from
  // mixing their rosters. A signal that asks the program to end gives up
  // the wait (nothing of the save's is written yet). The signal acts as
  // soon as the save has reported that it failed: it ends the program or,
  // where it is caught (the dialogue's Ctrl+C at a terminal), asks whether
  // to quit.
  open_result locked(int fd, int operation) {
    hold_signals();
    sigset_t ending = ending_signals();
    int caught = 0;
    lock_result got = lock_within(fd, operation, lock_wait_ms, &ending, &caught);
    if (caught != 0) raise(caught);  // pending until the signals are let through
    release_signals();
    switch (got) {
      case lock_result::locked:
        return open_result::opened;
      case lock_result::timed_out:
        return open_result::busy;
      case lock_result::interrupted:
        return open_result::interrupted;
      case lock_result::unavailable:
        if (operation == LOCK_SH) return open_result::opened;
        break;
      case lock_result::failed:
        break;
    }
    return open_result::failed;
  }

  // The folder that look walked to, and the length of the folder's part of
  // the target's path.
  int folder_ = -1;
  int readable_folder_ = -1;  // the same folder opened for reading, once it is flushed
  char folder_path_[file_path_capacity] = {};
  std::size_t folder_length_ = 0;
  // How deeply hold_signals is nested, and the signal mask from before it.
  int holds_ = 0;
  sigset_t before_hold_{};
};

}  // namespace

file_system& native_file_system() {
  static posix_file_system files;
  return files;
}
