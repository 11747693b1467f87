// Folders that belong to one test, and the few file helpers that the
// whole-program tests use to set up and read their folders.
#ifndef TESTS_SCRATCH_FOLDER_H
#define TESTS_SCRATCH_FOLDER_H

#include <sys/stat.h>

#include <set>
#include <string>

// Where a scratch folder is made. It is made either in the build tree or
// in /tmp, which every user can reach even when the build tree is in a
// private folder.
enum class scratch_place { build_tree, shared };

// A folder that belongs to the test. It is made empty, and it is removed
// with everything it holds when the test is done, whether the test passed
// or not. Its name carries the test process's id. When a test is ended
// before it can remove its folders (by ctest at its timeout, say), it
// leaves them to the next test process. Before that process makes its
// first folder, it removes the folders of every process that is gone.
class scratch_folder {
 public:
  explicit scratch_folder(scratch_place place = scratch_place::build_tree);
  ~scratch_folder();
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Removes `path` and everything it holds, including folders that were
// made unwritable.
void remove_tree(const std::string& path);

// Returns the names in a folder, leaving out "." and "..".
std::set<std::string> folder_entries(const std::string& folder);

// Returns the bytes of a file, or "<missing>" if it cannot be opened.
std::string file_bytes(const std::string& path);

void write_file(const std::string& path, const std::string& bytes);

// Returns what lstat reports for `path`. If lstat fails, so does the
// test.
struct stat status_of(const std::string& path);

#endif  // TESTS_SCRATCH_FOLDER_H
