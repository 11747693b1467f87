// A file system that passes every step on to another one. A test that
// watches some steps, or makes some fail, derives from it and overrides
// only those steps, so that a new step in file_system is added here once
// rather than in every such test.
#ifndef TESTS_FORWARDING_FILE_SYSTEM_H
#define TESTS_FORWARDING_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>

#include "files/file_system.h"

class forwarding_file_system : public file_system {
 public:
  // `inner` may be a member of the derived class that is not constructed
  // yet: it is only used once a step is taken.
  explicit forwarding_file_system(file_system& inner) : inner_(inner) {}

  bool look(const char* path, target& t) override { return inner_.look(path, t); }
  void forget_target() override { inner_.forget_target(); }
  std::uint64_t name_seed() override { return inner_.name_seed(); }
  void hold_signals() override { inner_.hold_signals(); }
  void release_signals() override { inner_.release_signals(); }
  open_result create_new(const char* path, new_file_access access, int& file) override {
    return inner_.create_new(path, access, file);
  }
  open_result create_replacing(const char* path, const target& t, int& file) override {
    return inner_.create_replacing(path, t, file);
  }
  open_result open_existing(const char* path, std::size_t size, int& file) override {
    return inner_.open_existing(path, size, file);
  }
  open_result link_new(const char* existing, const char* path) override {
    return inner_.link_new(existing, path);
  }
  open_result open_to_read(const char* path, int& file) override {
    return inner_.open_to_read(path, file);
  }
  bool copy(int from, int file) override { return inner_.copy(from, file); }
  aside_result move_aside(const char* from, const char* to) override {
    return inner_.move_aside(from, to);
  }
  bool write(int file, const char* data, std::size_t size) override {
    return inner_.write(file, data, size);
  }
  bool carry_access(int file, const target& t) override { return inner_.carry_access(file, t); }
  bool sync(int file) override { return inner_.sync(file); }
  bool close(int file) override { return inner_.close(file); }
  replace_result replace(const char* from, const char* to) override {
    return inner_.replace(from, to);
  }
  bool sync_folder(const char* path) override { return inner_.sync_folder(path); }
  void remove(const char* path) override { inner_.remove(path); }

 protected:
  ~forwarding_file_system() = default;

 private:
  file_system& inner_;
};

#endif
