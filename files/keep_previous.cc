#include "files/keep_previous.h"

#include <cstring>

#include "files/replace_file.h"

namespace {

// Makes a new file or name with `make` under one of the temporary names of
// `kept`, as the save makes its own: only where nothing is there yet.
template <typename result, typename make_at>
result make_temporary(const char* kept, std::uint64_t seed, char* name, result taken,
                      result failed, make_at make) {
  result made = taken;
  for (int attempt = 0; attempt < temporary_name_attempts && made == taken; ++attempt) {
    if (!temporary_name(kept, seed, attempt, name, file_path_capacity)) return failed;
    made = make(name);
  }
  return made;
}

}  // namespace

std::uint64_t aside_seed(std::uint64_t seed) { return seed ^ 0x5A5A5A5A5A5A5A5Au; }

bool previous_name(const char* path, char* out, std::size_t capacity) {
  static const char suffix[] = ".bak";
  std::size_t length = std::strlen(path);
  if (length - own_name_at(path, length) + sizeof suffix - 1 > file_name_capacity) return false;
  if (length >= capacity || capacity - length < sizeof suffix) return false;
  std::memcpy(out, path, length);
  std::memcpy(out + length, suffix, sizeof suffix);
  return true;
}

previous_copy::previous_copy(file_system& files, const target& t, std::uint64_t seed)
    : files_(files), t_(t), seed_(seed) {}

void previous_copy::prepare() {
  if (!previous_name(t_.path, kept_, sizeof kept_)) {
    result_ = previous_kept::name_too_long;
    return;
  }
  // First try a further name for the file itself: its bytes, permissions
  // and owner are on storage already, and a move puts the name in place in
  // one step.
  open_result linked =
      make_temporary(kept_, seed_, ready_, open_result::name_taken, open_result::failed,
                     [&](const char* at) { return files_.link_new(t_.path, at); });
  if (linked == open_result::opened) {
    linked_ = is_ready_ = true;
    return;
  }
  if (linked != open_result::not_allowed) return;  // the .bak is not made

  // Otherwise make a copy, in the way the save makes its new file: until
  // the copy has the file's permissions, it lets no one do more than the
  // file's bits let them, and it is flushed before the move. The file is
  // opened first, because waiting for a save that writes it in place may
  // end the program.
  int from = -1;
  open_result opened = files_.open_to_read(t_.path, from);
  if (opened != open_result::opened) {
    if (opened == open_result::busy) result_ = previous_kept::busy;
    if (opened == open_result::interrupted) result_ = previous_kept::interrupted;
    return;
  }
  int file = -1;
  open_result created =
      make_temporary(kept_, seed_, ready_, open_result::name_taken, open_result::failed,
                     [&](const char* at) { return files_.create_replacing(at, t_, file); });
  if (created == open_result::opened) {
    bool copied = files_.copy(from, file) && files_.carry_access(file, t_) && files_.sync(file);
    bool closed = files_.close(file);
    if (copied && closed) {
      is_ready_ = true;
    } else {
      files_.remove(ready_);
    }
  }
  files_.close(from);
}

bool previous_copy::put_in_place() {
  if (!is_ready_) return true;
  is_ready_ = false;
  aside_result aside =
      make_temporary(kept_, aside_seed(seed_), aside_, aside_result::name_taken,
                     aside_result::failed, [&](const char* at) { return files_.move_aside(kept_, at); });
  set_aside_ = aside == aside_result::moved;
  if (!set_aside_ && aside != aside_result::nothing_there) {
    files_.remove(ready_);
    result_ = aside == aside_result::in_the_way ? previous_kept::in_the_way : previous_kept::not_made;
    return true;
  }
  replace_result moved = files_.replace(ready_, kept_);
  // Moving a further name onto a name of that very file (one that another
  // save kept at the same moment) does nothing, and the further name stays;
  // it is removed now.
  if (moved != replace_result::replaced || linked_) files_.remove(ready_);
  if (moved != replace_result::replaced) {
    if (set_aside_) files_.replace(aside_, kept_);
    set_aside_ = false;
    result_ =
        moved == replace_result::not_allowed ? previous_kept::in_the_way : previous_kept::not_made;
    return true;
  }
  in_place_ = true;
  result_ = previous_kept::kept;
  // This reaches storage before the save's own file is moved in, so
  // wherever the file is the new roster, its .bak is the one it replaced.
  return files_.sync_folder(kept_);
}

void previous_copy::keep() {
  if (is_ready_) files_.remove(ready_);  // made ready, never put in place
  is_ready_ = false;
  if (set_aside_) files_.remove(aside_);
  set_aside_ = false;
}

void previous_copy::take_back() {
  if (is_ready_) files_.remove(ready_);
  is_ready_ = false;
  if (!in_place_) return;
  in_place_ = false;
  result_ = previous_kept::not_made;
  // Put the earlier .bak back at its name, or leave no .bak where there was
  // none. The copy is removed first, then the earlier .bak moves onto the
  // free name.
  files_.remove(kept_);
  if (set_aside_) files_.replace(aside_, kept_);
  set_aside_ = false;
  files_.sync_folder(kept_);
}
