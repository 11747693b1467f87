// Files on Windows, through the Windows API's own handles, kept in a small
// table so that the program's handles stay small numbers.
#include <aclapi.h>
#include <windows.h>

#include <cstring>

#include "files/native_file_system.h"
#include "files/room_check.h"

#ifdef _MSC_VER
#pragma comment(lib, "advapi32.lib")
#endif

namespace {

constexpr int most_open = 4;

// How long a replace waits for another program (a virus scanner, an
// indexer, a backup) that holds the target for a moment: the number of
// tries times the pause.
constexpr int replace_tries = 20;
constexpr DWORD replace_pause_ms = 50;
// How many times a copy tries to open a file that a save is writing in
// place, with replace_pause_ms between the tries: ten seconds, as long as
// a reader waits.
constexpr int read_tries = 200;

bool held_by_another(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

// Replaces `path` (a link) by the path of the file it finally names, in
// the drive-letter form where it has one.
bool final_path(char* path) {
  HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;  // also a link that names nothing
  char named[file_path_capacity];
  DWORD length = GetFinalPathNameByHandleA(h, named, sizeof named, FILE_NAME_NORMALIZED);
  CloseHandle(h);
  if (length == 0 || length >= sizeof named) return false;
  const char* from = named;
  // "\\?\C:\..." to "C:\...".
  if (std::strncmp(named, "\\\\?\\", 4) == 0 && named[4] != '\0' && named[5] == ':') from += 4;
  std::memmove(path, from, std::strlen(from) + 1);
  return true;
}

// Whether the existing file may be opened for writing. A file held by
// another program just now counts as writable: the replace waits for it.
bool may_write(const char* path) {
  HANDLE h =
      CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return true;
  }
  return GetLastError() != ERROR_ACCESS_DENIED;
}

// Whether the disk that holds the open file `h` (at `path`) has room for
// `size` bytes in it, counting the file's own bytes, which emptying it
// gives back. The free space counted is what is free to this user, within
// any quota.
bool room_for(const char* path, HANDLE h, std::size_t size) {
  char root[file_path_capacity];
  if (!GetVolumePathNameA(path, root, sizeof root)) return false;
  ULARGE_INTEGER free_to_user{}, total{};
  if (!GetDiskFreeSpaceExA(root, &free_to_user, &total, nullptr)) return false;
  DWORD sectors = 0, sector_bytes = 0, free_clusters = 0, clusters = 0;
  if (!GetDiskFreeSpaceA(root, &sectors, &sector_bytes, &free_clusters, &clusters)) return false;
  LARGE_INTEGER held{};
  if (!GetFileSizeEx(h, &held)) return false;
  file_system_room room;
  room.block_size = static_cast<std::uint64_t>(sectors) * sector_bytes;
  room.total_blocks = room.block_size == 0 ? 0 : total.QuadPart / room.block_size;
  room.free_blocks = room.block_size == 0 ? 0 : free_to_user.QuadPart / room.block_size;
  return has_room(room, static_cast<std::uint64_t>(held.QuadPart), size);
}

// Held by a save while it runs. A console's Ctrl+C, Ctrl+Break or the
// closing of its window runs after_the_save on a thread of its own. It
// waits for the save in progress, keeps any other save from starting, and
// lets the system's own handler end the program as it would have.
SRWLOCK saving = SRWLOCK_INIT;

BOOL WINAPI after_the_save(DWORD) {
  AcquireSRWLockExclusive(&saving);  // never released: the program is ending
  return FALSE;
}

class windows_file_system final : public file_system {
 public:
  windows_file_system() { SetConsoleCtrlHandler(after_the_save, TRUE); }

  void hold_signals() override {
    if (holds_++ == 0) AcquireSRWLockExclusive(&saving);
  }

  void release_signals() override {
    if (holds_ > 0 && --holds_ == 0) ReleaseSRWLockExclusive(&saving);
  }

  bool look(const char* path, target& t) override {
    std::size_t length = std::strlen(path);
    if (length >= sizeof t.path) return false;
    std::memcpy(t.path, path, length + 1);
    DWORD attributes = GetFileAttributesA(t.path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
      t.kind = target_kind::missing;
      return true;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // A symbolic link: the save replaces the file it names.
      if (!final_path(t.path)) return false;
      attributes = GetFileAttributesA(t.path);
      if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
      t.kind = target_kind::other;
      return true;
    }
    t.kind = target_kind::file;
    t.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0 && may_write(t.path);
    return true;
  }

  std::uint64_t name_seed() override {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^ GetTickCount64() ^
           static_cast<std::uint64_t>(counter.QuadPart);
  }

  // A new file takes its folder's permissions; carry_access gives it the
  // target's before anything is written to it.
  open_result create_new(const char* path, new_file_access, int& file) override {
    HANDLE h = CreateFileA(path, GENERIC_WRITE | READ_CONTROL | WRITE_DAC, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        return open_result::name_taken;
      if (error == ERROR_ACCESS_DENIED) {
        // A folder at that name, or a file that is being deleted, gives the
        // same error.
        return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ? open_result::name_taken
                                                                   : open_result::not_allowed;
      }
      return open_result::failed;
    }
    return keep(h, file);
  }

  // The file is opened first, and emptied only once the disk is known to
  // have room.
  open_result open_existing(const char* path, std::size_t size, int& file) override {
    HANDLE h = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      return GetLastError() == ERROR_ACCESS_DENIED ? open_result::not_allowed : open_result::failed;
    }
    open_result result = !room_for(path, h, size) ? open_result::no_room
                         : !SetEndOfFile(h)       ? open_result::failed
                                                  : open_result::opened;
    if (result != open_result::opened) {
      CloseHandle(h);
      return result;
    }
    return keep(h, file);
  }

  open_result link_new(const char* existing, const char* path) override {
    if (CreateHardLinkA(path, existing, nullptr)) return open_result::opened;
    switch (GetLastError()) {
      case ERROR_ALREADY_EXISTS:
      case ERROR_FILE_EXISTS:
        return open_result::name_taken;
      case ERROR_INVALID_FUNCTION:  // FAT and other file systems without hard links
      case ERROR_NOT_SUPPORTED:
      case ERROR_ACCESS_DENIED:
      case ERROR_TOO_MANY_LINKS:
      case ERROR_NOT_SAME_DEVICE:
        return open_result::not_allowed;
      default:
        return open_result::failed;
    }
  }

  // A save that writes the file in place opens it for itself alone, so the
  // open is tried again for a while, as a replace is.
  open_result open_to_read(const char* path, int& file) override {
    for (int tried = 1;; ++tried) {
      HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) return keep(h, file);
      DWORD error = GetLastError();
      if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
        return open_result::failed;
      }
      if (tried == read_tries) return open_result::busy;
      Sleep(replace_pause_ms);
    }
  }

  bool copy(int from, int file) override {
    HANDLE h = handle(from);
    if (h == nullptr) return false;
    char piece[64 * 1024];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(h, piece, sizeof piece, &got, nullptr)) return false;
      if (got == 0) return true;
      if (!write(file, piece, got)) return false;
    }
  }

  aside_result move_aside(const char* from, const char* to) override {
    DWORD attributes = GetFileAttributesA(from);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      DWORD error = GetLastError();
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                 ? aside_result::nothing_there
                 : aside_result::failed;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
      return aside_result::in_the_way;
    }
    if (MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH)) return aside_result::moved;
    switch (GetLastError()) {
      case ERROR_ALREADY_EXISTS:
      case ERROR_FILE_EXISTS:
        return aside_result::name_taken;
      case ERROR_ACCESS_DENIED:
      case ERROR_SHARING_VIOLATION:
        return aside_result::in_the_way;
      default:
        return aside_result::failed;
    }
  }

  bool write(int file, const char* data, std::size_t size) override {
    HANDLE h = handle(file);
    if (h == nullptr) return false;
    while (size > 0) {
      DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
      DWORD put = 0;
      if (!WriteFile(h, data, chunk, &put, nullptr) || put == 0) return false;
      data += put;
      size -= put;
    }
    return true;
  }

  // Gives the file the target's access list as it stands (protected from
  // the folder's list, or inheriting from it). The owner stays the
  // process's own.
  bool carry_access(int file, const target& t) override {
    HANDLE h = handle(file);
    if (h == nullptr) return false;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD found = GetNamedSecurityInfoA(t.path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                        nullptr, &list, nullptr, &descriptor);
    if (found == ERROR_NOT_SUPPORTED || found == ERROR_INVALID_FUNCTION) {
      return true;  // a file system without access lists (FAT)
    }
    if (found != ERROR_SUCCESS) return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION;
    if (GetSecurityDescriptorControl(descriptor, &control, &revision)) {
      what |= (control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                            : UNPROTECTED_DACL_SECURITY_INFORMATION;
    }
    DWORD done = list == nullptr
                     ? ERROR_SUCCESS
                     : SetSecurityInfo(h, SE_FILE_OBJECT, what, nullptr, nullptr, list, nullptr);
    LocalFree(descriptor);
    return done == ERROR_SUCCESS;
  }

  bool sync(int file) override {
    HANDLE h = handle(file);
    return h != nullptr && FlushFileBuffers(h) != 0;
  }

  bool close(int file) override {
    HANDLE h = handle(file);
    if (h == nullptr) return false;
    open_[file] = nullptr;
    return CloseHandle(h) != 0;
  }

  // No Windows folder keeps a file that may be written from being replaced.
  replace_result replace(const char* from, const char* to) override {
    for (int tried = 1;; ++tried) {
      // Where both names were already names of the same file, a move may
      // leave `from` (it does under Wine); the caller removes it.
      if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return replace_result::replaced;
      }
      if (tried == replace_tries || !held_by_another(GetLastError())) return replace_result::failed;
      Sleep(replace_pause_ms);
    }
  }

  // Windows has no way to flush a folder, but MOVEFILE_WRITE_THROUGH
  // returns only once the move is on the disk.
  bool sync_folder(const char*) override { return true; }

  void remove(const char* path) override { DeleteFileA(path); }

 private:
  int holds_ = 0;  // how deeply hold_signals is nested
  open_result keep(HANDLE h, int& file) {
    for (int i = 0; i < most_open; ++i) {
      if (open_[i] == nullptr) {
        open_[i] = h;
        file = i;
        return open_result::opened;
      }
    }
    CloseHandle(h);
    return open_result::failed;
  }

  HANDLE handle(int file) const { return file >= 0 && file < most_open ? open_[file] : nullptr; }

  HANDLE open_[most_open] = {};
};

}  // namespace

file_system& native_file_system() {
  static windows_file_system files;
  return files;
}
