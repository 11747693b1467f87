#include "files/replace_file.h"

#include <cstring>

#include "files/keep_previous.h"

namespace {

// Scrambles the seed so that neighbouring seeds and attempts give names
// with nothing in common (the arithmetic is unsigned, so it wraps by
// definition).
std::uint64_t scramble(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15u;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

// The fallback where the folder takes no new file, or keeps the target from
// being replaced. The target itself is emptied and written, with every
// write checked and flushed. It is emptied only where the file system has
// room for the new bytes; even so, a crash or a failure part way through
// leaves it partial, and the save says so.
save_result write_in_place(file_system& files, const char* path, const char* data,
                           std::size_t size) {
  int file = -1;
  switch (files.open_existing(path, size, file)) {
    case open_result::opened:
      break;
    case open_result::no_room:
      return save_result::write_failed;  // the previous file is as it was
    case open_result::busy:
      return save_result::busy;
    default:
      return save_result::cannot_open;
  }
  bool written = files.write(file, data, size) && files.sync(file);
  bool closed = files.close(file);
  return written && closed ? save_result::saved : save_result::in_place_failed;
}

}  // namespace

namespace {

// The size of the character at `at` in a NUL-terminated GB18030 path, as
// far as finding the ends of a name needs it. A first byte 0x81..0xFE
// starts a four-byte character where a digit follows it, and a two-byte
// character otherwise.
std::size_t character_size(const char* at) {
  auto byte = static_cast<unsigned char>(at[0]);
  if (byte < 0x81 || byte > 0xFE || at[1] == '\0') return 1;
  return at[1] >= '0' && at[1] <= '9' ? 4 : 2;
}

// How many of the `length` bytes of the file name at `name` to keep so that
// `more` bytes after them stay within a folder's limit on a name: all of
// them, or as many as possible that end at the end of a character.
std::size_t kept_of_name(const char* name, std::size_t length, std::size_t more) {
  if (length + more <= file_name_capacity) return length;
  std::size_t most = file_name_capacity - more;
  std::size_t kept = 0;
  for (;;) {
    std::size_t size = character_size(name + kept);
    if (kept + size > most) return kept;
    kept += size;
  }
}

}  // namespace

std::size_t own_name_at(const char* path, std::size_t length) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < length;) {
#ifdef _WIN32
    bool separator = path[at] == '/' || path[at] == '\\';
#else
    bool separator = path[at] == '/';
#endif
    std::size_t size = separator ? 1 : character_size(path + at);
    at += size;
    if (separator) start = at;
  }
  return start;
}

bool temporary_name(const char* path, std::uint64_t seed, int attempt, char* out,
                    std::size_t capacity) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  static const char suffix[] = ".tmp";
  constexpr std::size_t letters = 8;
  std::size_t length = std::strlen(path);
  // The file's own name, after the folders, is cut short where the
  // temporary name would pass the folder's limit on a name.
  std::size_t name_at = own_name_at(path, length);
  length =
      name_at + kept_of_name(path + name_at, length - name_at, 1 + letters + sizeof suffix - 1);
  if (length >= capacity || capacity - length < 1 + letters + sizeof suffix) return false;
  std::memcpy(out, path, length);
  char* at = out + length;
  *at++ = '.';
  std::uint64_t bits = scramble(seed ^ scramble(static_cast<std::uint64_t>(attempt)));
  for (std::size_t i = 0; i < letters; ++i) {
    *at++ = digits[bits % 36];
    bits /= 36;
  }
  std::memcpy(at, suffix, sizeof suffix);
  return true;
}

namespace {

// Lets go of the folder the save looked at, however the save ends.
class looked_at {
 public:
  explicit looked_at(file_system& files) : files_(files) {}
  ~looked_at() { files_.forget_target(); }
  looked_at(const looked_at&) = delete;
  looked_at& operator=(const looked_at&) = delete;

 private:
  file_system& files_;
};

// The result of a save that wrote its bytes, with what became of the .bak.
save_result saved_with(const previous_copy& previous) {
  switch (previous.result()) {
    case previous_kept::kept:
      return save_result::saved;
    case previous_kept::in_the_way:
      return save_result::saved_previous_in_the_way;
    case previous_kept::busy:
      return save_result::saved_previous_busy;
    case previous_kept::name_too_long:
      return save_result::saved_previous_name_too_long;
    case previous_kept::not_made:
    case previous_kept::interrupted:
      break;
  }
  return save_result::saved_previous_not_made;
}

// Writes the file in place. The .bak put in place before stays if the
// file changed, and is taken back if it did not.
save_result in_place(file_system& files, const target& t, const char* data, std::size_t size,
                     previous_copy& previous) {
  save_result written = write_in_place(files, t.path, data, size);
  if (written == save_result::saved || written == save_result::in_place_failed) {
    previous.keep();
  } else {
    previous.take_back();
  }
  return written == save_result::saved ? saved_with(previous) : written;
}

}  // namespace

save_result replace_file(file_system& files, const char* path, const char* data, std::size_t size) {
  held_signals held(files);
  looked_at looked(files);
  target t;
  if (!files.look(path, t) || t.kind == target_kind::other) {
    return save_result::cannot_open;
  }
  bool exists = t.kind == target_kind::file;
  // Refused, as opening the file for writing would be.
  if (exists && !t.writable) return save_result::cannot_open;
  std::uint64_t seed = files.name_seed();
  previous_copy previous(files, t, seed);
  if (exists) previous.prepare();
  if (previous.result() == previous_kept::interrupted) return save_result::cannot_open;

  // A name of this save's own, created only where nothing is there yet, so
  // no stale or planted file, link or folder can receive the bytes or stand
  // in the way, and no other save shares it. Until the new file has the
  // target's permissions, it lets no one do more than the target's bits
  // allow.
  char temporary[file_path_capacity];
  open_result opened = open_result::name_taken;
  int file = -1;
  for (int attempt = 0; attempt < temporary_name_attempts && opened == open_result::name_taken;
       ++attempt) {
    if (!temporary_name(t.path, seed, attempt, temporary, sizeof temporary)) break;
    opened = exists ? files.create_replacing(temporary, t, file)
                    : files.create_new(temporary, new_file_access::usual, file);
  }
  if (opened == open_result::not_allowed && exists) {
    return in_place(files, t, data, size, previous);
  }
  if (opened != open_result::opened) {
    previous.take_back();
    return save_result::cannot_open;
  }

  // The target's permissions are carried over once the bytes are written,
  // because a write by a process that is not root clears the set-id bits.
  bool written =
      files.write(file, data, size) && (!exists || files.carry_access(file, t)) && files.sync(file);
  bool closed = files.close(file);
  // The file being replaced is first kept as its .bak, on storage before
  // the new file is in place.
  bool ready = written && closed && previous.put_in_place();
  replace_result replaced = ready ? files.replace(temporary, t.path) : replace_result::failed;
  if (replaced != replace_result::replaced) {
    files.remove(temporary);
    // A folder shared by all (sticky) keeps another user's file from being
    // replaced, though it may be written.
    if (replaced == replace_result::not_allowed && exists) {
      return in_place(files, t, data, size, previous);
    }
    previous.take_back();
    return save_result::write_failed;
  }
  previous.keep();
  // The replace itself reaches the disk only with its folder.
  if (!files.sync_folder(t.path)) return save_result::write_failed;
  return exists ? saved_with(previous) : save_result::saved;
}
