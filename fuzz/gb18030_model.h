// The fuzz checks' own model of the shapes of GB18030 characters. It is
// written separately from the program's rule, so that the checks do not
// take that rule on trust.
#ifndef FUZZ_GB18030_MODEL_H
#define FUZZ_GB18030_MODEL_H

#include <cstddef>
#include <string_view>

// Returns the length of the GB18030 character at the start of `text`, or 0
// when no character starts there. It goes by the encoding's shape and by
// the two runs of four-byte sequences that stand for characters (81 30 81 30
// to 84 31 A4 39, and 90 30 81 30 to E3 32 9A 35), compared byte by byte.
inline std::size_t model_character_length(std::string_view text) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (at(0) < 0x80) return 1;
  if (at(0) < 0x81 || at(0) > 0xFE || text.size() < 2) return 0;
  if (at(1) >= 0x30 && at(1) <= 0x39) {
    if (text.size() < 4 || at(2) < 0x81 || at(2) > 0xFE || at(3) < 0x30 || at(3) > 0x39) return 0;
    std::string_view four = text.substr(0, 4);
    auto within = [&](std::string_view low, std::string_view high) {
      return four >= low && four <= high;  // char_traits compares as unsigned bytes
    };
    return within("\x81\x30\x81\x30", "\x84\x31\xA4\x39") ||
                   within("\x90\x30\x81\x30", "\xE3\x32\x9A\x35")
               ? 4
               : 0;
  }
  return at(1) >= 0x40 && at(1) <= 0xFE && at(1) != 0x7F ? 2 : 0;
}

#endif  // FUZZ_GB18030_MODEL_H
