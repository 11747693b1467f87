/*
 * Makes a uniquely named folder and, on destruction, unlinks its entries first, since rmdir takes
 * only an empty folder. An empty path_ marks failure, and then nothing is removed.
 */
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "files/private_folder.h"

private_folder::private_folder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = base != nullptr && base[0] != '\0' ? base : "/tmp";
  pattern += "/singer.XXXXXX";
  // mkdtemp fills in the X's in place, so pattern is the real path only once it succeeds.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;  // mode 0700
}

private_folder::~private_folder() {
  if (path_.empty()) return;
  if (DIR* folder = opendir(path_.c_str())) {
    while (dirent* entry = readdir(folder)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        unlinkat(dirfd(folder), entry->d_name, 0);
      }
    }
    closedir(folder);
  }
  rmdir(path_.c_str());
}

std::string private_folder::operator/(const char* name) const { return path_ + "/" + name; }
