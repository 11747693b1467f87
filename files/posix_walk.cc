#include "files/posix_walk.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#ifndef O_PATH
#error "the walk to a save's folder needs O_PATH (Linux)"
#endif

namespace {

// Flags that open a name as it is, whatever it is: a link is opened as the
// link itself.
constexpr int name_flags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

int open_at(int folder, const char* name, int flags) {
  int fd;
  do {
    fd = ::openat(folder, name, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Where the walk stands: the folder it is in, the path walked to that
// folder, and the part of the path still to walk.
class walker {
 public:
  ~walker() {
    if (folder_ >= 0) ::close(folder_);
  }

  bool walk(const char* path, walk_end& end) {
    std::size_t length = std::strlen(path);
    if (length == 0 || length >= sizeof rest_) return false;
    std::memcpy(rest_, path, length + 1);
    if (!start(path[0] == '/')) return false;
    std::size_t at = 0;  // where the next name starts in rest_
    for (;;) {
      while (rest_[at] == '/') ++at;
      if (rest_[at] == '\0') {
        // The path ends in '/': it names the folder walked to.
        return finish_in_folder(end);
      }
      std::size_t name_end = at;
      while (rest_[name_end] != '\0' && rest_[name_end] != '/') ++name_end;
      std::size_t name_length = name_end - at;
      if (name_length > file_name_capacity) return false;
      char name[file_name_capacity + 1];
      std::memcpy(name, rest_ + at, name_length);
      name[name_length] = '\0';
      bool last = rest_[name_end] == '\0';

      int fd = open_at(folder_, name, name_flags);
      if (fd < 0) {
        // Nothing at the last name yet: the save makes the file there.
        return last && errno == ENOENT && finish(name, false, nullptr, end);
      }
      struct stat status;
      if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return false;
      }
      if (S_ISLNK(status.st_mode)) {
        bool followed = follow(fd, status, name_end);
        ::close(fd);
        if (!followed) return false;
        at = 0;
        continue;
      }
      if (last) {
        ::close(fd);
        return finish(name, true, &status, end);
      }
      if (!S_ISDIR(status.st_mode) || !step_into(fd, name)) {
        ::close(fd);
        return false;
      }
      at = name_end;
    }
  }

 private:
  bool start(bool from_root) {
    if (folder_ >= 0) ::close(folder_);
    folder_ = open_at(AT_FDCWD, from_root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    walked_length_ = 0;
    if (from_root) walked_[walked_length_++] = '/';
    walked_[walked_length_] = '\0';
    return folder_ >= 0;
  }

  // The walk goes on in the folder `fd`, which is named `name` in the
  // folder before it.
  bool step_into(int fd, const char* name) {
    std::size_t length = std::strlen(name);
    if (walked_length_ + length + 1 >= sizeof walked_) return false;
    std::memcpy(walked_ + walked_length_, name, length);
    walked_length_ += length;
    walked_[walked_length_++] = '/';
    walked_[walked_length_] = '\0';
    ::close(folder_);
    folder_ = fd;
    return true;
  }

  // Puts what the link `fd` names in place of the link's name, which ends
  // at `name_end` in rest_. What it names is taken from the root for an
  // absolute link, and otherwise from the folder the link is in, where the
  // walk stands.
  bool follow(int fd, const struct stat& link, std::size_t name_end) {
    struct stat folder;
    if (++links_ > most_links || ::fstat(folder_, &folder) != 0 ||
        !follows_link(folder, link.st_uid)) {
      return false;
    }
    char named[file_path_capacity];
    ssize_t got = ::readlinkat(fd, "", named, sizeof named);
    if (got <= 0 || static_cast<std::size_t>(got) >= sizeof named) return false;
    std::size_t size = static_cast<std::size_t>(got);
    std::size_t tail = std::strlen(rest_ + name_end);
    if (size + tail >= sizeof rest_) return false;
    char next[file_path_capacity];
    std::memcpy(next, named, size);
    std::memcpy(next + size, rest_ + name_end, tail + 1);
    std::memcpy(rest_, next, size + tail + 1);
    return named[0] != '/' || start(true);
  }

  bool finish(const char* name, bool exists, const struct stat* status, walk_end& end) {
    std::size_t length = std::strlen(name);
    if (walked_length_ + length >= sizeof end.path) return false;
    std::memcpy(end.path, walked_, walked_length_);
    std::memcpy(end.path + walked_length_, name, length + 1);
    end.name_at = walked_length_;
    end.exists = exists;
    if (status != nullptr) end.status = *status;
    end.folder = folder_;
    folder_ = -1;
    return true;
  }

  bool finish_in_folder(walk_end& end) {
    struct stat status;
    return ::fstat(folder_, &status) == 0 && finish("", true, &status, end);
  }

  int folder_ = -1;
  char walked_[file_path_capacity] = {};  // ends in '/' unless empty
  std::size_t walked_length_ = 0;
  char rest_[file_path_capacity] = {};
  int links_ = 0;
};

}  // namespace

bool walk(const char* path, walk_end& end) {
  walker w;
  return w.walk(path, end);
}

bool follows_link(const struct stat& folder, uid_t link_owner) {
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return link_owner == ::geteuid() || link_owner == folder.st_uid;
}
