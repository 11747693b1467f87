// A byte array with a guard just past its end. In a build with
// AddressSanitizer the guard is poisoned, so that a read or a write even
// one byte past the array is caught, just as it would be past an allocation
// of its own. In other builds the guard is a few unused bytes, and the
// array needs no allocation.
#ifndef TERMINAL_GUARDED_BYTES_H
#define TERMINAL_GUARDED_BYTES_H

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TERMINAL_GUARDED_BYTES_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERMINAL_GUARDED_BYTES_POISON 1
#endif
#endif
#ifdef TERMINAL_GUARDED_BYTES_POISON
#include <sanitizer/asan_interface.h>
#endif

template <std::size_t size>
class guarded_bytes {
 public:
  guarded_bytes() {
#ifdef TERMINAL_GUARDED_BYTES_POISON
    ASAN_POISON_MEMORY_REGION(bytes_ + size, guard);
#endif
  }
  ~guarded_bytes() {
#ifdef TERMINAL_GUARDED_BYTES_POISON
    ASAN_UNPOISON_MEMORY_REGION(bytes_ + size, guard);
#endif
  }
  guarded_bytes(const guarded_bytes&) = delete;
  guarded_bytes& operator=(const guarded_bytes&) = delete;

  char* data() { return bytes_; }
  const char* data() const { return bytes_; }

 private:
  // The guard reaches past the end of the sanitizer's 8-byte granule that
  // holds the last byte, and one granule further.
  static constexpr std::size_t guard = 16;
  alignas(8) char bytes_[size + guard];
};

#endif  // TERMINAL_GUARDED_BYTES_H
