// Consoles and file systems in memory, for running readers, commands and
// whole dialogues in-process.
#ifndef TESTS_FAKES_H
#define TESTS_FAKES_H

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_reader.h"
#include "files/file_system.h"
#include "terminal/byte_streams.h"
#include "terminal/input.h"
#include "terminal/output.h"

// Hands out its bytes at most `chunk` at a time, one block per read.
class memory_source final : public byte_source {
 public:
  explicit memory_source(std::string bytes, std::size_t chunk = 1 << 20)
      : bytes_(std::move(bytes)), chunk_(chunk) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    ++reads;
    std::size_t size = bytes_.size() - at_;
    if (size > capacity) size = capacity;
    if (size > chunk_) size = chunk_;
    std::memcpy(buffer, bytes_.data() + at_, size);
    at_ += size;
    return size;
  }

  int reads = 0;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t at_ = 0;
};

// Hands out the given pieces, one per read, as much of each as the reader's
// buffer takes (the rest of a piece comes with the next read).
class piece_source final : public byte_source {
 public:
  explicit piece_source(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    if (next_ == pieces_.size()) return 0;
    const std::string& piece = pieces_[next_];
    std::size_t size = piece.size() - at_;
    if (size > capacity) size = capacity;
    std::memcpy(buffer, piece.data() + at_, size);
    at_ += size;
    if (at_ == piece.size()) {
      ++next_;
      at_ = 0;
    }
    return size;
  }

 private:
  std::vector<std::string> pieces_;
  std::size_t next_ = 0;
  std::size_t at_ = 0;
};

// A terminal that edits lines. The operator types each turn once the
// program has read all of the turn before, and each read hands out at most
// one line. Dropping what was typed ahead throws away the rest of the
// current turn. A turn of ctrl_d alone ends the read it comes to, as
// Ctrl+D does; a turn of ctrl_c cuts the read short, as Ctrl+C does. After
// the last turn every read ends, as if the terminal were gone.
class terminal_source final : public byte_source {
 public:
  static constexpr const char* ctrl_c = "\x03";
  static constexpr const char* ctrl_d = "\x04";

  explicit terminal_source(std::vector<std::string> turns) : turns_(std::move(turns)) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    while (next_ < turns_.size() && at_ == turns_[next_].size()) {
      ++next_;
      at_ = 0;
    }
    if (next_ == turns_.size()) return 0;
    const std::string& turn = turns_[next_];
    if (turn == ctrl_c || turn == ctrl_d) {
      interrupted_ = turn == ctrl_c;
      at_ = turn.size();
      return 0;
    }
    std::size_t line_end = turn.find('\n', at_);
    std::size_t size = (line_end == std::string::npos ? turn.size() : line_end + 1) - at_;
    if (size > capacity) size = capacity;
    std::memcpy(buffer, turn.data() + at_, size);
    at_ += size;
    return size;
  }

  bool drop_typed_ahead() override {
    ++drops;
    if (next_ < turns_.size()) at_ = turns_[next_].size();
    return true;
  }

  bool is_terminal() const override { return true; }

  bool take_interrupt() override {
    bool was = interrupted_;
    interrupted_ = false;
    return was;
  }

  int drops = 0;

 private:
  bool interrupted_ = false;
  std::vector<std::string> turns_;
  std::size_t next_ = 0;
  std::size_t at_ = 0;
};

// Collects what is written, and also keeps each write separately. Fails
// every write once `fail` is set.
class memory_sink final : public byte_sink {
 public:
  bool write(const char* data, std::size_t size) override {
    if (fail) return false;
    bytes.append(data, size);
    ++writes;
    return true;
  }

  std::string bytes;
  int writes = 0;
  bool fail = false;
};

// Input and output over bytes in memory, for driving a reader or a
// command. `typed` is handed out at most `chunk` bytes per read.
struct memory_console {
  explicit memory_console(std::string typed, std::size_t chunk = 1 << 20)
      : source(std::move(typed), chunk) {}
  // Flushes, and returns what was printed so far.
  const std::string& printed() {
    out.flush();
    return sink.bytes;
  }

  memory_source source;
  memory_sink sink;
  output out{sink};
  input in{source, out};
};

// Files by path, with symbolic links, folders, read-only files and
// permission bits. Every step is recorded in `steps`, in order, and any
// step can be made to fail. Temporary names come from `seed`.
class memory_file_system final : public file_system {
 public:
  bool look(const char* path, target& t) override {
    log("look", path);
    if (fail_look) return false;
    std::string at = path;
    for (int hops = 0; links.count(at); ++hops) {
      if (hops == 40) return false;
      at = links[at];
    }
    if (at.size() >= sizeof t.path) return false;
    std::memcpy(t.path, at.c_str(), at.size() + 1);
    if (folders.count(at)) {
      t.kind = target_kind::other;
    } else if (files.count(at)) {
      t.kind = target_kind::file;
      t.writable = !read_only.count(at);
      t.mode = mode_of(at);
      t.owner = 1000;
      t.group = 1000;
    } else {
      t.kind = target_kind::missing;
    }
    return true;
  }
  std::uint64_t name_seed() override { return seed; }
  open_result create_new(const char* path, new_file_access access, int& file) override {
    log(access == new_file_access::owner ? "create for the owner" : "create", path);
    if (fail_create) return open_result::failed;
    if (files.count(path) || folders.count(path) || links.count(path)) {
      return open_result::name_taken;
    }
    if (folder_takes_no_new_files) return open_result::not_allowed;
    open_path = path;
    open_path_in_place = false;
    files[open_path].clear();
    modes[open_path] = access == new_file_access::owner ? 0600 : 0644;
    file = 3;
    return open_result::opened;
  }
  open_result open_existing(const char* path, std::size_t, int& file) override {
    log("open", path);
    if (fail_create) return open_result::failed;
    if (busy) return open_result::busy;
    if (!files.count(path) || read_only.count(path)) return open_result::not_allowed;
    if (no_room) return open_result::no_room;
    open_path = path;
    open_path_in_place = true;
    files[open_path].clear();
    file = 3;
    return open_result::opened;
  }
  open_result link_new(const char* existing, const char* path) override {
    log("link", std::string(existing) + " " + path);
    if (fail_link) return open_result::failed;
    if (files.count(path) || folders.count(path) || links.count(path)) {
      return open_result::name_taken;
    }
    // Nor can a further name be made for another user's file in a sticky
    // folder, since that name could never be moved or removed again.
    if (no_hard_links || folder_takes_no_new_files || replace_not_allowed) {
      return open_result::not_allowed;
    }
    files[path] = files[existing];
    modes[path] = mode_of(existing);
    hard_links.insert(path);
    return open_result::opened;
  }
  open_result open_to_read(const char* path, int& file) override {
    log("open to read", path);
    if (busy) return open_result::busy;
    if (!files.count(path)) return open_result::failed;
    read_path = path;
    file = 5;
    return open_result::opened;
  }
  bool copy(int, int) override {
    log("copy", read_path + " " + open_path);
    if (fail_copy || !files.count(read_path)) return false;
    files[open_path] += files[read_path];
    return true;
  }
  aside_result move_aside(const char* from, const char* to) override {
    log("set aside", std::string(from) + " " + to);
    if (folders.count(from) || in_the_way.count(from)) return aside_result::in_the_way;
    if (!files.count(from) && !links.count(from)) return aside_result::nothing_there;
    if (files.count(to) || folders.count(to) || links.count(to)) return aside_result::name_taken;
    if (fail_set_aside) return aside_result::failed;
    files[to] = files[from];
    modes[to] = mode_of(from);
    files.erase(from);
    modes.erase(from);
    return aside_result::moved;
  }
  bool write(int, const char* data, std::size_t size) override {
    log("write", open_path);
    if (fail_write || (in_place_fails && open_path_in_place)) return false;
    files[open_path].append(data, size);
    return true;
  }
  bool carry_access(int, const target& t) override {
    log("carry access", open_path);
    if (fail_carry_access) return false;
    modes[open_path] = t.mode;
    return true;
  }
  bool sync(int) override {
    log("sync", open_path);
    return !fail_sync;
  }
  bool close(int file) override {
    if (file == 5) return true;  // the file copied from
    log("close", open_path);
    return !fail_close;
  }
  replace_result replace(const char* from, const char* to) override {
    log("replace", std::string(from) + " " + to);
    if (replace_not_allowed && (files.count(to) || hard_links.count(from))) {
      return replace_result::not_allowed;
    }
    bool onto_bak = std::string_view(to).ends_with(".bak");
    if ((fail_replace && !onto_bak) || !files.count(from) || folders.count(to)) {
      return replace_result::failed;
    }
    files[to] = files[from];
    modes[to] = mode_of(from);
    files.erase(from);
    modes.erase(from);
    hard_links.erase(from);
    return replace_result::replaced;
  }
  bool sync_folder(const char* path) override {
    log("sync folder", path);
    return !fail_sync_folder;
  }
  void remove(const char* path) override {
    log("remove", path);
    files.erase(path);
    modes.erase(path);
    hard_links.erase(path);
  }

  unsigned mode_of(const std::string& path) const {
    auto found = modes.find(path);
    return found == modes.end() ? 0644 : found->second;
  }

  std::map<std::string, std::string> files;
  std::map<std::string, std::string> links;  // a link's path, and what it names
  std::set<std::string> folders;
  std::set<std::string> read_only;
  std::map<std::string, unsigned> modes;  // permission bits; 0644 if not listed
  bool folder_takes_no_new_files = false;
  // A sticky folder of another user's. Nothing can be moved onto their file,
  // nor onto a further name for it.
  bool replace_not_allowed = false;
  std::set<std::string> hard_links;  // names made by link_new
  bool no_room = false;              // no room for the bytes written in place
  bool no_hard_links = false;        // a file system without hard links: files are copied
  std::uint64_t seed = 0;
  // "look singer.dat", "create for the owner singer.dat.<name>.tmp", ...
  std::vector<std::string> steps;
  std::string open_path;
  std::string read_path;
  bool open_path_in_place = false;
  bool busy = false;  // another program keeps the file locked against copying or writing in place
  std::set<std::string> in_the_way;  // names that cannot be moved, being another user's
  bool fail_set_aside = false;
  bool fail_look = false;
  bool fail_create = false;  // creating or opening
  bool fail_carry_access = false;
  bool fail_write = false;
  bool fail_sync = false;
  bool fail_close = false;
  bool fail_replace = false;  // the move of the save's new file (not onto a .bak)
  bool in_place_fails = false;  // a write into a file opened in place
  bool fail_link = false;
  bool fail_copy = false;
  bool fail_sync_folder = false;

 private:
  void log(const char* step, const std::string& path) {
    steps.push_back(std::string(step) + " " + path);
  }
};

// Files to read, kept in memory and handed out in pieces. Any step can be
// made to fail.
class memory_file_reader final : public file_reader {
 public:
  read_open_result open(const char* path, int& file) override {
    opened.push_back(path);
    if (unopenable_paths.count(path)) return read_open_result::cannot_open;
    auto found = files.find(path);
    if (found == files.end()) return read_open_result::missing;
    reading_ = found->second;
    at_ = 0;
    ++open_files;
    file = 7;
    return read_open_result::opened;
  }

  read_piece_result read(int, char* buffer, std::size_t capacity, std::size_t& got) override {
    if (fail_read_at != std::string::npos && at_ >= fail_read_at) {
      return read_piece_result::failed;
    }
    std::size_t size = reading_.size() - at_;
    if (size > capacity) size = capacity;
    if (size > chunk) size = chunk;
    if (size == 0) return read_piece_result::ended;
    std::memcpy(buffer, reading_.data() + at_, size);
    at_ += size;
    got = size;
    return read_piece_result::read;
  }

  void close(int) override { --open_files; }

  std::map<std::string, std::string> files;
  std::set<std::string> unopenable_paths;
  std::vector<std::string> opened;               // every path opened, in order
  std::size_t chunk = 1 << 20;                   // the most one read hands out
  std::size_t fail_read_at = std::string::npos;  // reads fail from this byte on
  int open_files = 0;

 private:
  std::string reading_;
  std::size_t at_ = 0;
};

#endif  // TESTS_FAKES_H
