#include "files/posix_links.h"

#include <unistd.h>

#include <cstring>

#include "files/file_system.h"

bool folder_of(const char* path, char* out) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    std::memcpy(out, ".", 2);
    return true;
  }
  std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
  if (length >= file_path_capacity) return false;
  std::memcpy(out, path, length);
  out[length] = '\0';
  return true;
}

bool may_follow(const char* path, const struct stat& link) {
  char folder[file_path_capacity];
  struct stat st;
  if (!folder_of(path, folder) || ::stat(folder, &st) != 0) return false;
  if ((st.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return link.st_uid == ::geteuid() || link.st_uid == st.st_uid;
}

bool link_destination(const char* link_path, const char* link, char* out) {
  std::size_t folder = 0;
  if (link[0] != '/') {
    const char* slash = std::strrchr(link_path, '/');
    if (slash != nullptr) folder = static_cast<std::size_t>(slash - link_path) + 1;
  }
  std::size_t length = std::strlen(link);
  if (folder + length >= file_path_capacity) return false;
  std::memmove(out, link_path, folder);
  std::memcpy(out + folder, link, length + 1);
  return true;
}

bool follow_folder_links(char* path, int& links) {
  std::size_t at = path[0] == '/' ? 1 : 0;  // where the next name starts
  for (;;) {
    char* slash = std::strchr(path + at, '/');
    if (slash == nullptr) return true;  // the last name is the caller's
    std::size_t end = static_cast<std::size_t>(slash - path);
    if (end == at) {  // "//"
      ++at;
      continue;
    }
    path[end] = '\0';
    struct stat st;
    if (::lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) {
      // A folder, or what the kernel will refuse when the path is used.
      path[end] = '/';
      at = end + 1;
      continue;
    }
    if (++links > most_links || !may_follow(path, st)) return false;
    char link[file_path_capacity];
    ssize_t read = ::readlink(path, link, sizeof link - 1);
    path[end] = '/';
    if (read <= 0) return false;
    std::size_t size = static_cast<std::size_t>(read);
    link[size] = '\0';
    // The link's name gives way to what it names, from the root for an
    // absolute link, else from the link's own folder, which is walked again.
    std::size_t from = link[0] == '/' ? 0 : at;
    std::size_t rest = std::strlen(path + end);
    if (from + size + rest >= file_path_capacity) return false;
    std::memmove(path + from + size, path + end, rest + 1);
    std::memcpy(path + from, link, size);
    at = link[0] == '/' ? 1 : from;
  }
}
