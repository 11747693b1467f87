// Makes the bare system calls of a durable save, SAVES times in FOLDER, and
// prints on standard output how long the saves took, in seconds:
//   save_floor FOLDER SAVES SIZE [--keep-previous]
// Every file is named FOLDER/..., or by its own name alone when FOLDER is
// ".", so that the kernel walks the same path as it does for a program's
// file there. FOLDER is "." to stand for a program that saves in the
// current folder, and the folder's whole path to stand for singer_basic,
// whose path is fixed.
// Each save writes SIZE bytes to a new file of its own, which is created
// only where no file exists yet. It flushes and closes the file, moves it
// onto the target, and flushes the folder so that the move lasts. That makes
// 8 calls: open, write, fsync, close, rename, open, fsync, close. With
// --keep-previous, a save that replaces a file first keeps that file as
// <target>.bak, as the programs do. It gives the file a further name under
// a temporary name, moves that name onto the .bak, and flushes the folder
// before the new file goes in (13 calls in all). Only the saves are timed,
// not the start-up or the setting up, so that the figure can be added to
// the times of whole processes without counting a start-up twice.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/seconds_now.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "save_floor: %s %s: %s\n", what, name.c_str(), std::strerror(errno));
  std::exit(1);
}

// Writes into `out` the name `stem`.<8 letters and digits>.tmp, a new one
// for each save, in the way the programs name their temporary files.
void temporary_name(const char* stem, unsigned long count, char* out, std::size_t capacity) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  char letters[9];
  for (int i = 7; i >= 0; --i) {
    letters[i] = digits[count % 36];
    count /= 36;
  }
  letters[8] = '\0';
  std::snprintf(out, capacity, "%s.%s.tmp", stem, letters);
}

// Opens the folder, flushes it and closes it.
void sync_folder(const char* path) {
  int folder = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) fail("cannot open", path);
  if (fsync(folder) != 0) fail("cannot flush", path);
  if (close(folder) != 0) fail("cannot close", path);
}

}  // namespace

int main(int argc, char** argv) {
  bool keep_previous = argc == 5 && std::strcmp(argv[4], "--keep-previous") == 0;
  if (argc != 4 && !keep_previous) {
    std::fprintf(stderr, "usage: save_floor FOLDER SAVES SIZE [--keep-previous]\n");
    return 2;
  }
  long saves = std::atol(argv[2]);
  long size = std::atol(argv[3]);
  if (saves < 0 || size < 0) return 2;
  const char* folder = argv[1];
  std::string stem = std::strcmp(folder, ".") == 0 ? "" : std::string(folder) + "/";
  std::string target = stem + "save_floor.dat";
  std::string previous = target + ".bak";
  std::vector<char> data(static_cast<std::size_t>(size), 'x');
  struct stat seen {};
  bool exists = stat(target.c_str(), &seen) == 0;
  char name[4096];
  char kept[4096];

  double start = seconds_now();
  for (long save = 0; save < saves; ++save) {
    temporary_name(target.c_str(), static_cast<unsigned long>(save), name, sizeof name);
    int file = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) fail("cannot create", name);
    if (write(file, data.data(), data.size()) != static_cast<ssize_t>(data.size())) {
      fail("cannot write", name);
    }
    if (fsync(file) != 0) fail("cannot flush", name);
    if (close(file) != 0) fail("cannot close", name);
    if (keep_previous && exists) {
      temporary_name(previous.c_str(), static_cast<unsigned long>(save), kept, sizeof kept);
      if (link(target.c_str(), kept) != 0) fail("cannot link", kept);
      if (rename(kept, previous.c_str()) != 0) fail("cannot move", kept);
      sync_folder(folder);
    }
    if (rename(name, target.c_str()) != 0) fail("cannot move", name);
    sync_folder(folder);
    exists = true;
  }
  double elapsed = seconds_now() - start;

  std::printf("%.9f\n", elapsed);
  return 0;
}
