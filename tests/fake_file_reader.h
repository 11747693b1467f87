// Files to read, in memory, handed out in pieces; any step can be made to
// fail.
#ifndef TESTS_FAKE_FILE_READER_H
#define TESTS_FAKE_FILE_READER_H

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rosterfiles/file_reader.h"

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

#endif  // TESTS_FAKE_FILE_READER_H
