// Consoles and file systems in memory, for running readers, commands and
// whole dialogues in-process.
#ifndef TESTS_FAKES_H
#define TESTS_FAKES_H

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "console/byte_streams.h"
#include "console/input.h"
#include "console/output.h"
#include "rosterfiles/file_system.h"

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

// Hands out the given pieces, one per read, as far as the reader's buffer
// takes them (the rest of a piece comes with the next read).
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

// Collects what is written; each write is also kept apart. Fails every
// write once `fail` is set.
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
// command: `typed` handed out at most `chunk` bytes a read.
struct memory_console {
  explicit memory_console(std::string typed, std::size_t chunk = 1 << 20)
      : source(std::move(typed), chunk) {}
  // What was printed so far, flushed.
  const std::string& printed() {
    out.flush();
    return sink.bytes;
  }

  memory_source source;
  memory_sink sink;
  output out{sink};
  input in{source, out};
};

// Files by path. A step can be made to fail.
class memory_file_system final : public file_system {
 public:
  int create(const char* path) override {
    if (fail_create) return -1;
    open_path = path;
    files[open_path].clear();
    return 3;
  }
  bool write(int, const char* data, std::size_t size) override {
    if (fail_write) return false;
    files[open_path].append(data, size);
    return true;
  }
  bool close(int) override { return !fail_close; }
  bool replace(const char* from, const char* to) override {
    if (fail_replace || !files.count(from)) return false;
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  void remove(const char* path) override { files.erase(path); }

  std::map<std::string, std::string> files;
  std::string open_path;
  bool fail_create = false;
  bool fail_write = false;
  bool fail_close = false;
  bool fail_replace = false;
};

#endif  // TESTS_FAKES_H
