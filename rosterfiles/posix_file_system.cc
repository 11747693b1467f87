// Files on POSIX systems, through the file descriptors themselves.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "rosterfiles/native_file_system.h"

namespace {

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif

// Blocks the signals that ask a program to end, keeping the mask from
// before in `before` (if not null).
void block_ending_signals(sigset_t* before) {
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  sigprocmask(SIG_BLOCK, &ending, before);
}

// As many links in a row as the kernel itself follows.
constexpr int most_links = 40;

int open_retrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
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

// Puts where the link at `link_path` points, `link`, into `out`: a relative
// link is taken from the link's own folder.
bool link_destination(const char* link_path, const char* link, char* out) {
  std::size_t folder = 0;
  if (link[0] != '/') {
    const char* slash = std::strrchr(link_path, '/');
    if (slash != nullptr) folder = static_cast<std::size_t>(slash - link_path) + 1;
  }
  std::size_t length = std::strlen(link);
  if (folder + length >= file_path_capacity) return false;
  std::memmove(out, link_path, folder);  // out may be link_path itself
  std::memcpy(out + folder, link, length + 1);
  return true;
}

class posix_file_system final : public file_system {
 public:
  posix_file_system() {
    // A write past the shell's file size limit (ulimit -f) fails, as on a
    // full disk, rather than end the program.
    signal(SIGXFSZ, SIG_IGN);
  }

  bool look(const char* path, target& t) override {
    std::size_t length = std::strlen(path);
    if (length >= sizeof t.path) return false;
    std::memcpy(t.path, path, length + 1);
    for (int links = 0; links <= most_links; ++links) {
      struct stat st;
      if (::lstat(t.path, &st) != 0) {
        if (errno != ENOENT) return false;
        t.kind = target_kind::missing;  // also the file a dangling link names
        return true;
      }
      if (S_ISLNK(st.st_mode)) {
        char link[file_path_capacity];
        ssize_t size = ::readlink(t.path, link, sizeof link - 1);
        if (size < 0) return false;
        link[size] = '\0';
        if (!link_destination(t.path, link, t.path)) return false;
        continue;
      }
      if (!S_ISREG(st.st_mode)) {
        t.kind = target_kind::other;
        return true;
      }
      t.kind = target_kind::file;
      t.writable = ::faccessat(AT_FDCWD, t.path, W_OK, AT_EACCESS) == 0;
      t.mode = st.st_mode & 07777;
      t.owner = st.st_uid;
      t.group = st.st_gid;
      return true;
    }
    return false;
  }

  std::uint64_t name_seed() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<std::uint64_t>(getpid()) << 32) ^
           static_cast<std::uint64_t>(now.tv_sec) * 1000000000u ^
           static_cast<std::uint64_t>(now.tv_nsec);
  }

  void hold_signals() override {
    if (holds_++ == 0) block_ending_signals(&before_hold_);
  }

  void release_signals() override {
    if (holds_ == 0 || --holds_ > 0) return;
    sigprocmask(SIG_SETMASK, &before_hold_, nullptr);  // one held now acts
  }

  // For a wait of unknown length (another program's lock), during which a
  // signal may still end the program: only where nothing is written yet.
  void let_held_signals_through() {
    if (holds_ > 0) sigprocmask(SIG_SETMASK, &before_hold_, nullptr);
  }
  void hold_signals_again() {
    if (holds_ > 0) block_ending_signals(nullptr);
  }

  open_result create_new(const char* path, new_file_access access, int& file) override {
    mode_t mode = access == new_file_access::owner ? 0600 : 0666;
    file = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return file >= 0 ? open_result::opened : open_error();
  }

  open_result open_existing(const char* path, int& file) override {
    // Not blocking on a pipe put there since it was looked at.
    file = open_retrying(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (file < 0) return open_error();
    // Emptied only once no other save writes it in place: two saves at
    // once take turns, each writing its whole roster (the lock goes with
    // the close).
    let_held_signals_through();  // while it waits, nothing is emptied yet
    int locked;
    do {
      locked = ::flock(file, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    hold_signals_again();
    if (locked != 0 || ::ftruncate(file, 0) != 0) {
      ::close(file);
      file = -1;
      return open_result::failed;
    }
    return open_result::opened;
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
    // Owner and group where the process may give them (the group alone
    // where it belongs to it), before the mode: a change of owner may
    // clear the set-id bits.
    if ((st.st_uid != owner || st.st_gid != group) && ::fchown(file, owner, group) != 0 &&
        st.st_gid != group && ::fchown(file, static_cast<uid_t>(-1), group) != 0) {
      // The new file keeps the process's own group.
    }
    if (::fstat(file, &st) != 0) return false;
    // A group that could not be kept gets none of the target's group
    // rights: they were the other group's, not this one's.
    mode_t mode = static_cast<mode_t>(t.mode);
    if (st.st_gid != group) mode &= static_cast<mode_t>(~070);
    // Not asked of a file system that has the bits already and may not
    // take a change (a FAT stick).
    return (st.st_mode & 07777) == mode || ::fchmod(file, mode) == 0;
  }

  bool sync(int file) override {
    int done;
    do {
      done = ::fsync(file);
    } while (done != 0 && errno == EINTR);
    return done == 0;
  }

  bool close(int file) override { return ::close(file) == 0; }

  bool replace(const char* from, const char* to) override {
    return ::rename(from, to) == 0;
  }

  bool sync_folder(const char* path) override {
    char folder[file_path_capacity];
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
      std::memcpy(folder, ".", 2);
    } else {
      std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
      if (length >= sizeof folder) return false;
      std::memcpy(folder, path, length);
      folder[length] = '\0';
    }
    int fd = open_retrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    int done;
    do {
      done = ::fsync(fd);
    } while (done != 0 && errno == EINTR);
    // A file system that cannot sync a folder says EINVAL: there is
    // nothing more a program can do to make the entry last.
    bool synced = done == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
  }

  void remove(const char* path) override { ::unlink(path); }

 private:
  // hold_signals' depth, and the signal mask from before it.
  int holds_ = 0;
  sigset_t before_hold_{};
};

}  // namespace

file_system& native_file_system() {
  static posix_file_system files;
  return files;
}
