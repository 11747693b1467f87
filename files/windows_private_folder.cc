#include <windows.h>

#include <cstdio>

#include "files/private_folder.h"

namespace {

constexpr int folder_name_attempts = 100;

}  // namespace

private_folder::private_folder() {
  char base[MAX_PATH + 1];
  DWORD length = GetTempPathA(sizeof base, base);
  if (length == 0 || length >= sizeof base) return;
  // A name of this process's own. The folder is created only where nothing
  // is there yet, and it takes the TEMP folder's access, which is the
  // user's own.
  unsigned long long bits =
      GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
  for (int attempt = 0; attempt < folder_name_attempts; ++attempt) {
    char name[32];
    bits = bits * 6364136223846793005u + 1442695040888963407u;  // unsigned, so it wraps
    std::snprintf(name, sizeof name, "singer.%016llx", bits);
    std::string path = std::string(base) + name;
    if (CreateDirectoryA(path.c_str(), nullptr)) {
      path_ = path;
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return;
  }
}

private_folder::~private_folder() {
  if (path_.empty()) return;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileA((path_ + "\\" + found.cFileName).c_str());
      }
    } while (FindNextFileA(search, &found));
    // An open search handle would keep the folder from being removed.
    FindClose(search);
  }
  RemoveDirectoryA(path_.c_str());
}

std::string private_folder::operator/(const char* name) const { return path_ + "\\" + name; }
