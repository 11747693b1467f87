/*
 * Splits raw bytes into GB18030 characters of one, two or four bytes. Both scans step by
 * gb18030_length, whose 0 covers wrong bytes as well as a character cut short by the end.
 * gb18030_complete_prefix tells the two apart with could_start_character, so a caller can hold
 * back a split character, while gb18030_is_plain_text refuses both.
 */
#include "console/gb18030.h"

namespace {

bool in_range(char byte, unsigned low, unsigned high) {
  // Plain char may be signed, and 0x81 would then compare as a negative number.
  unsigned value = static_cast<unsigned char>(byte);
  return value >= low && value <= high;
}

// Whether the `size` bytes at `bytes` are the start of some well-formed
// character, cut off.
bool could_start_character(const char* bytes, std::size_t size) {
  if (size >= gb18030_max_character || !in_range(bytes[0], 0x81, 0xFE)) return false;
  if (size < 2) return true;
  if (!in_range(bytes[1], 0x30, 0x39)) return false;  // two-byte ones are whole
  return size < 3 || in_range(bytes[2], 0x81, 0xFE);
}

}  // namespace

std::size_t gb18030_length(const char* bytes, std::size_t available) {
  if (available == 0) return 0;
  if (in_range(bytes[0], 0x00, 0x7F)) return 1;
  if (!in_range(bytes[0], 0x81, 0xFE) || available < 2) return 0;
  if (in_range(bytes[1], 0x40, 0x7E) || in_range(bytes[1], 0x80, 0xFE)) return 2;
  if (available >= 4 && in_range(bytes[1], 0x30, 0x39) &&
      in_range(bytes[2], 0x81, 0xFE) && in_range(bytes[3], 0x30, 0x39)) {
    return 4;
  }
  return 0;
}

// For 41 81 the result is 1, since 81 may yet become a character; for 41 81 20 it is 3, because no
// character starts with 81 20 and the odd byte is passed over.
std::size_t gb18030_complete_prefix(const char* bytes, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    std::size_t length = gb18030_length(bytes + at, size - at);
    if (length == 0) {
      if (could_start_character(bytes + at, size - at)) return at;
      length = 1;  // not a character: taken as it is
    }
    at += length;
  }
  return size;
}

bool gb18030_is_plain_text(const char* bytes, std::size_t size) {
  for (std::size_t at = 0; at < size;) {
    std::size_t length = gb18030_length(bytes + at, size - at);
    if (length == 0) return false;
    const char* c = bytes + at;
    if (length == 1 && (in_range(c[0], 0x00, 0x1F) || c[0] == 0x7F)) return false;
    // U+0080..U+009F are the first 32 four-byte characters, 81 30 81 30
    // to 81 30 84 31.
    if (length == 4 && c[0] == '\x81' && c[1] == '\x30' &&
        (in_range(c[2], 0x81, 0x83) || (c[2] == '\x84' && in_range(c[3], 0x30, 0x31)))) {
      return false;
    }
    at += length;
  }
  return true;
}
