// A disk that a power cut can strike between any two steps. It keeps what
// the program sees apart from what is on stable storage. A file's bytes
// reach storage with `sync`, and a folder's entries (files created,
// replaced or removed) reach it with `sync_folder`. At the cut everything
// else is lost, with one exception: of the folder's changes since its last
// sync, any number may have reached storage, counted from the first in the
// order they were made, as a journal commits them.
#ifndef TESTS_CRASH_FILE_SYSTEM_H
#define TESTS_CRASH_FILE_SYSTEM_H

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/file_system.h"

class crash_file_system final : public file_system {
 public:
  // Makes a file at `path` that holds `bytes`, all of them already on
  // storage.
  void put(const std::string& path, const std::string& bytes) {
    names_[path] = durable_names_[path] = inodes_.size();
    inodes_.push_back({bytes, bytes});
  }

  // Returns what `path` may hold once the power is back, for every way the
  // cut may have left the folder. Each entry is the file's bytes, or
  // "<missing>" when there is no such file.
  std::set<std::string> after_power_cut(const std::string& path) const {
    std::set<std::string> found;
    for (std::size_t committed = 0; committed <= pending_.size(); ++committed) {
      std::map<std::string, std::size_t> names = durable_names_;
      for (std::size_t i = 0; i < committed; ++i) apply(pending_[i], names);
      auto at = names.find(path);
      found.insert(at == names.end() ? "<missing>" : inodes_[at->second].durable);
    }
    return found;
  }

  // Returns what `paths` may hold together once the power is back, for
  // every way the cut may have left the folder.
  std::set<std::vector<std::string>> after_power_cut(const std::vector<std::string>& paths) const {
    std::set<std::vector<std::string>> found;
    for (std::size_t committed = 0; committed <= pending_.size(); ++committed) {
      std::map<std::string, std::size_t> names = durable_names_;
      for (std::size_t i = 0; i < committed; ++i) apply(pending_[i], names);
      std::vector<std::string> held;
      for (const std::string& path : paths) {
        auto at = names.find(path);
        held.push_back(at == names.end() ? "<missing>" : inodes_[at->second].durable);
      }
      found.insert(held);
    }
    return found;
  }

  // The power is cut just before step number `cut_before`, counting from 0,
  // and that step and every later one find the machine dead. With -1 the
  // power is never cut.
  int cut_before = -1;
  int steps = 0;  // how many steps the program took, before or after the cut

  bool look(const char* path, target& t) override {
    if (!alive()) return false;
    std::size_t length = std::strlen(path);
    if (length >= sizeof t.path) return false;
    std::memcpy(t.path, path, length + 1);
    t.kind = names_.count(path) ? target_kind::file : target_kind::missing;
    t.writable = true;
    t.mode = 0644;
    return true;
  }
  std::uint64_t name_seed() override { return 0; }
  open_result create_new(const char* path, new_file_access, int& file) override {
    if (!alive()) return open_result::failed;
    if (names_.count(path)) return open_result::name_taken;
    change made{change::put, "", path, inodes_.size()};
    inodes_.push_back({});
    apply(made, names_);
    pending_.push_back(made);
    file = static_cast<int>(made.inode);
    return open_result::opened;
  }
  open_result open_existing(const char* path, std::size_t, int& file) override {
    if (!alive()) return open_result::failed;
    auto at = names_.find(path);
    if (at == names_.end()) return open_result::failed;
    inodes_[at->second].bytes.clear();
    file = static_cast<int>(at->second);
    return open_result::opened;
  }
  open_result link_new(const char* existing, const char* path) override {
    if (!alive()) return open_result::failed;
    if (names_.count(path)) return open_result::name_taken;
    if (!names_.count(existing)) return open_result::failed;
    change made{change::put, "", path, names_.at(existing)};
    apply(made, names_);
    pending_.push_back(made);
    return open_result::opened;
  }
  open_result open_to_read(const char* path, int& file) override {
    if (!alive() || !names_.count(path)) return open_result::failed;
    file = static_cast<int>(names_.at(path));
    return open_result::opened;
  }
  bool copy(int from, int file) override {
    if (!alive()) return false;
    inodes_[static_cast<std::size_t>(file)].bytes += inodes_[static_cast<std::size_t>(from)].bytes;
    return true;
  }
  aside_result move_aside(const char* from, const char* to) override {
    if (!alive()) return aside_result::failed;
    if (!names_.count(from)) return aside_result::nothing_there;
    if (names_.count(to)) return aside_result::name_taken;
    change made{change::move, from, to, 0};
    apply(made, names_);
    pending_.push_back(made);
    return aside_result::moved;
  }
  bool write(int file, const char* data, std::size_t size) override {
    if (!alive()) return false;
    inodes_[static_cast<std::size_t>(file)].bytes.append(data, size);
    return true;
  }
  bool carry_access(int, const target&) override { return alive(); }
  bool sync(int file) override {
    if (!alive()) return false;
    inode& i = inodes_[static_cast<std::size_t>(file)];
    i.durable = i.bytes;
    return true;
  }
  bool close(int) override { return alive(); }
  replace_result replace(const char* from, const char* to) override {
    if (!alive() || !names_.count(from)) return replace_result::failed;
    change made{change::move, from, to, 0};
    apply(made, names_);
    pending_.push_back(made);
    return replace_result::replaced;
  }
  bool sync_folder(const char*) override {
    if (!alive()) return false;
    durable_names_ = names_;
    pending_.clear();
    return true;
  }
  void remove(const char* path) override {
    if (!alive() || !names_.count(path)) return;
    change made{change::erase, "", path, 0};
    apply(made, names_);
    pending_.push_back(made);
  }

 private:
  struct inode {
    std::string bytes;    // as the program sees them
    std::string durable;  // as they stand on storage
  };
  struct change {
    enum { put, move, erase } kind;
    std::string from;
    std::string to;
    std::size_t inode;
  };

  static void apply(const change& c, std::map<std::string, std::size_t>& names) {
    switch (c.kind) {
      case change::put:
        names[c.to] = c.inode;
        break;
      case change::move:
        names[c.to] = names.at(c.from);
        names.erase(c.from);
        break;
      case change::erase:
        names.erase(c.to);
        break;
    }
  }

  bool alive() {
    int step = steps++;
    return cut_before < 0 || step < cut_before;
  }

  std::vector<inode> inodes_;
  std::map<std::string, std::size_t> names_;          // as the program sees them
  std::map<std::string, std::size_t> durable_names_;  // as they stand on storage
  std::vector<change> pending_;                       // since the folder was last synced
};

#endif  // TESTS_CRASH_FILE_SYSTEM_H
