// Keeps the previous roster beside the new one. Before a save replaces a
// file, the file is kept as "<file>.bak", replacing the one kept before, so
// that one slip (a roster cleared and saved) never costs the last good
// roster. The .bak is a safety net, never a condition of the save: where it
// cannot be kept, the save goes on and says why. A save that fails leaves
// the earlier .bak as it was. See doc/roster-files.md.
#ifndef FILES_KEEP_PREVIOUS_H
#define FILES_KEEP_PREVIOUS_H

#include <cstddef>
#include <cstdint>

#include "files/file_system.h"

// Makes the name that the file at `path` is kept under: "<path>.bak".
// Returns false if the name does not fit in `capacity` bytes with its NUL,
// or passes a folder's limit on a name.
bool previous_name(const char* path, char* out, std::size_t capacity);

enum class previous_kept {
  kept,           // "<file>.bak" is the file replaced
  in_the_way,     // something the save may not replace is at "<file>.bak"
  busy,           // another program kept its lock on the file too long
  name_too_long,  // "<file>.bak" would pass a folder's limit on a name
  not_made,       // it could not be made: the folder takes no file, or there is no room
  // A signal asked the program to end while it waited to copy the file:
  // the save goes no further.
  interrupted,
};

// The seed for the temporary names that the earlier .bak is set aside
// under. It differs from the copy's, so the two never try the same name.
std::uint64_t aside_seed(std::uint64_t seed);

// Keeps the existing file `t` of a save as "<t.path>.bak", whole, with its
// permissions and owner. Where the file system has further names (hard
// links), the .bak is a further name for the file itself; otherwise it is
// a copy. Either is made under a temporary name of its own (from `seed`)
// and moved into place in one step. The save calls prepare before it makes
// its own file (waiting to copy a file that another program is writing may
// end the program, so nothing of the save's may be there yet),
// put_in_place just before it moves its file in, and then keep or, if the
// save failed, take_back. No temporary file is left behind.
class previous_copy {
 public:
  previous_copy(file_system& files, const target& t, std::uint64_t seed);
  previous_copy(const previous_copy&) = delete;
  previous_copy& operator=(const previous_copy&) = delete;

  void prepare();
  // Moves the earlier .bak aside under a temporary name, then moves the
  // copy made ready onto "<file>.bak", and flushes the folder. Returns
  // false only if that flush failed: the folder's changes may not last, and
  // the save goes no further.
  bool put_in_place();
  // Called once the save's file is in place: removes the earlier .bak.
  void keep();
  // Called when the save failed and the file is as it was: brings the
  // earlier .bak back.
  void take_back();

  previous_kept result() const { return result_; }

 private:
  file_system& files_;
  const target& t_;
  std::uint64_t seed_;
  char kept_[file_path_capacity] = {};   // "<file>.bak"
  char ready_[file_path_capacity] = {};  // the copy made ready, until it is put in place
  char aside_[file_path_capacity] = {};  // the earlier .bak, set aside
  bool linked_ = false;                  // ready_ is a further name of the file
  bool is_ready_ = false;
  bool in_place_ = false;
  bool set_aside_ = false;
  previous_kept result_ = previous_kept::not_made;
};

#endif  // FILES_KEEP_PREVIOUS_H
