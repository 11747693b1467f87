// Folders of a test's own, and the few file helpers the whole-program
// tests read and set up their folders with.
#ifndef TESTS_SCRATCH_FOLDER_H
#define TESTS_SCRATCH_FOLDER_H

#include <sys/stat.h>

#include <set>
#include <string>

// Where a scratch folder is made: in the build tree, or in /tmp, which
// every user can reach even when the build tree is in a private folder.
enum class scratch_place { build_tree, shared };

// A folder of the test's own, made empty and removed with all it holds
// when the test is done, whether it passed or not. Its name carries the
// test process's id: a test ended before it could remove its folders (by
// ctest at its timeout, say) leaves them to the next test process, which
// removes those of every process that is gone before it makes its first.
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

// Removes `path` and all it holds, folders made unwritable too.
void remove_tree(const std::string& path);

// The names in a folder, but "." and "..".
std::set<std::string> folder_entries(const std::string& folder);

// The bytes of a file, or "<missing>" if it cannot be read.
std::string file_bytes(const std::string& path);

void write_file(const std::string& path, const std::string& bytes);

// What lstat says of `path`; the test fails if it cannot say.
struct stat status_of(const std::string& path);

#endif  // TESTS_SCRATCH_FOLDER_H
