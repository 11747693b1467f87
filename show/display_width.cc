#include "show/display_width.h"

namespace {

bool in_range(char byte, unsigned low, unsigned high) {
  unsigned value = static_cast<unsigned char>(byte);
  return value >= low && value <= high;
}

// The length of the character of two or four bytes at the front of `text`,
// or 1 if none starts there.
std::size_t character_length(std::string_view text) {
  if (text.size() < 2 || !in_range(text[0], 0x81, 0xFE)) return 1;
  if (in_range(text[1], 0x40, 0x7E) || in_range(text[1], 0x80, 0xFE)) return 2;
  if (text.size() >= 4 && in_range(text[1], 0x30, 0x39) && in_range(text[2], 0x81, 0xFE) &&
      in_range(text[3], 0x30, 0x39)) {
    return 4;
  }
  return 1;
}

}  // namespace

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  while (!text.empty()) {
    std::size_t length = character_length(text);
    width += length == 1 ? 1 : 2;
    text.remove_prefix(length);
  }
  return width;
}
