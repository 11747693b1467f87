// Consoles and file systems in memory, for running readers, commands and
// whole dialogues in-process.
#ifndef TESTS_FAKES_H
#define TESTS_FAKES_H

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/byte_streams.h"
#include "console/input.h"
#include "console/output.h"
#include "rosterfiles/file_reader.h"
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

// Files to read, in memory, handed out in pieces; any step can be made to
// fail.
class memory_file_reader final : public file_reader {
 public:
  int open(const char* path) override {
    opened.push_back(path);
    if (unopenable_paths.count(path)) return unopenable;
    auto file = files.find(path);
    if (file == files.end()) return missing;
    reading_ = file->second;
    at_ = 0;
    ++open_files;
    return 7;
  }

  long long read(int, char* buffer, std::size_t capacity) override {
    if (fail_read_at != std::string::npos && at_ >= fail_read_at) return -1;
    std::size_t size = reading_.size() - at_;
    if (size > capacity) size = capacity;
    if (size > chunk) size = chunk;
    std::memcpy(buffer, reading_.data() + at_, size);
    at_ += size;
    return static_cast<long long>(size);
  }

  void close(int) override { --open_files; }

  std::map<std::string, std::string> files;
  std::set<std::string> unopenable_paths;
  std::vector<std::string> opened;  // every path opened, in turn
  std::size_t chunk = 1 << 20;       // the most one read hands out
  std::size_t fail_read_at = std::string::npos;  // reads fail from this byte on
  int open_files = 0;

 private:
  std::string reading_;
  std::size_t at_ = 0;
};

#endif  // TESTS_FAKES_H
