#include "files/keep_previous.h"

#include <cstring>

#include "files/replace_file.h"

namespace {

// Makes a new file or name under one of the temporary names of `kept`
// with `make`, as the save makes its own: only where nothing is.
template <typename make_at>
open_result make_temporary(const char* kept, std::uint64_t seed, char* name, make_at make) {
  open_result made = open_result::name_taken;
  for (int attempt = 0; attempt < temporary_name_attempts && made == open_result::name_taken;
       ++attempt) {
    if (!temporary_name(kept, seed, attempt, name, file_path_capacity)) return open_result::failed;
    made = make(name);
  }
  return made;
}

// Moves the temporary `name` onto `kept` and makes the move last. A further
// name of the file (`linked`) may be moved onto a name of that very file
// (kept by a save that failed after, or by another save at the same
// moment): the move then does nothing and leaves it, and it goes now.
replace_result put_in_place(file_system& files, const char* name, const char* kept, bool linked) {
  replace_result moved = files.replace(name, kept);
  if (moved != replace_result::replaced || linked) files.remove(name);
  if (moved != replace_result::replaced) return moved;
  return files.sync_folder(kept) ? replace_result::replaced : replace_result::failed;
}

}  // namespace

bool previous_name(const char* path, char* out, std::size_t capacity) {
  static const char suffix[] = ".bak";
  std::size_t length = std::strlen(path);
  if (length >= capacity || capacity - length < sizeof suffix) return false;
  std::memcpy(out, path, length);
  std::memcpy(out + length, suffix, sizeof suffix);
  return true;
}

bool keep_previous(file_system& files, const target& t, std::uint64_t seed) {
  char kept[file_path_capacity];
  char name[file_path_capacity];
  if (!previous_name(t.path, kept, sizeof kept)) return false;

  // A further name for the file itself: its bytes, permissions and owner
  // are on storage already, and a move puts the name in place in one step.
  // A sticky folder refuses that move for another user's file.
  open_result linked =
      make_temporary(kept, seed, name, [&](const char* at) { return files.link_new(t.path, at); });
  if (linked == open_result::opened) {
    replace_result moved = put_in_place(files, name, kept, true);
    if (moved != replace_result::not_allowed) return moved == replace_result::replaced;
  } else if (linked != open_result::not_allowed) {
    return false;
  }

  // A copy, made as the save makes its new file: letting no one do more
  // than the file's bits let them until it has the file's permissions,
  // flushed before the move.
  int file = -1;
  open_result created = make_temporary(
      kept, seed, name, [&](const char* at) { return files.create_replacing(at, t, file); });
  if (created != open_result::opened) return false;
  bool copied = files.copy(t.path, file) && files.carry_access(file, t) && files.sync(file);
  bool closed = files.close(file);
  if (!copied || !closed) {
    files.remove(name);
    return false;
  }
  return put_in_place(files, name, kept, false) == replace_result::replaced;
}
