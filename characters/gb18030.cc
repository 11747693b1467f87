#include "characters/gb18030.h"

#include <array>

namespace {

bool in_range(char byte, unsigned low, unsigned high) {
  unsigned value = static_cast<unsigned char>(byte);
  return value >= low && value <= high;
}

// Whether the `size` bytes at `bytes` could be the first bytes of a
// well-formed character that was cut off before its end.
bool could_start_character(const char* bytes, std::size_t size) {
  if (size >= gb18030_max_character || !gb18030_first_byte(static_cast<unsigned char>(bytes[0]))) {
    return false;
  }
  if (size < 2) return true;
  if (!in_range(bytes[1], 0x30, 0x39)) return false;  // a two-byte one would be whole
  return size < 3 || in_range(bytes[2], 0x81, 0xFE);
}

// The position of a four-byte sequence in the order of all four-byte
// sequences, counting from 0 for 81 30 81 30. Bytes 1 and 3 each take 126
// values, and bytes 2 and 4 each take 10.
unsigned four_byte_index(const char* bytes) {
  auto at = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
  return (((at(0) - 0x81) * 10 + (at(1) - 0x30)) * 126 + (at(2) - 0x81)) * 10 + (at(3) - 0x30);
}

// Only two runs of four-byte sequences stand for a character: the rest of
// the BMP (81 30 81 30 to 84 31 A4 39) and U+10000 to U+10FFFF
// (90 30 81 30 to E3 32 9A 35). No other four-byte sequence is a GB18030
// character.
constexpr unsigned last_bmp_index = 39419;
constexpr unsigned first_supplementary_index = 189000;
constexpr unsigned last_supplementary_index = first_supplementary_index + 0xFFFFF;

// Whether the four-byte sequence at `index` is a bidirectional control.
// These can make a name look like a different one. They are U+202A to
// U+202E (81 36 A6 37 to 81 36 A7 31) and U+2066 to U+2069 (81 36 AC 32 to
// 81 36 AC 35).
bool is_bidirectional_control(unsigned index) {
  return (index >= 7937 && index <= 7941) || (index >= 7992 && index <= 7995);
}

}  // namespace

std::size_t gb18030_length(const char* bytes, std::size_t available) {
  if (available == 0) return 0;
  if (in_range(bytes[0], 0x00, 0x7F)) return 1;
  if (!gb18030_first_byte(static_cast<unsigned char>(bytes[0])) || available < 2) return 0;
  if (gb18030_second_of_two(static_cast<unsigned char>(bytes[1]))) return 2;
  if (available >= 4 && in_range(bytes[1], 0x30, 0x39) && in_range(bytes[2], 0x81, 0xFE) &&
      in_range(bytes[3], 0x30, 0x39)) {
    unsigned index = four_byte_index(bytes);
    if (index <= last_bmp_index ||
        (index >= first_supplementary_index && index <= last_supplementary_index)) {
      return 4;
    }
  }
  return 0;
}

std::size_t gb18030_cut_length(const char* bytes, std::size_t available) {
  if (available >= 2 && gb18030_first_byte(static_cast<unsigned char>(bytes[0])) &&
      in_range(bytes[1], 0x30, 0x39)) {
    if (available < 3 || !in_range(bytes[2], 0x81, 0xFE)) return 2;
    return available >= 4 && in_range(bytes[3], 0x30, 0x39) ? 4 : 3;
  }
  return 1;
}

std::size_t gb18030_complete_prefix(const char* bytes, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    std::size_t length = gb18030_length(bytes + at, size - at);
    if (length == 0) {
      if (could_start_character(bytes + at, size - at)) return at;
      length = 1;  // not a character: the byte is passed on as it is
    }
    at += length;
  }
  return size;
}

namespace {

// The roles a byte can have in plain text: a printable ASCII character, the
// first byte of a two-byte or four-byte character, or the second byte of a
// two-byte character.
enum : unsigned char { printable = 1, lead = 2, trail = 4 };

constexpr std::array<unsigned char, 256> plain_kinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (int byte = 0; byte < 256; ++byte) {
    if (byte >= 0x20 && byte <= 0x7E) kinds[byte] |= printable;
    if (gb18030_first_byte(static_cast<unsigned char>(byte))) kinds[byte] |= lead;
    if (gb18030_second_of_two(static_cast<unsigned char>(byte))) kinds[byte] |= trail;
  }
  return kinds;
}();

}  // namespace

bool gb18030_is_plain_text(const char* bytes, std::size_t size) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = at + size;
  while (at < end) {
    // Printable ASCII and two-byte characters make up most of any name, so
    // they are checked quickly with the table. Everything else goes through
    // the full check.
    unsigned char kind = plain_kinds[*at];
    if (kind & printable) {
      ++at;
      continue;
    }
    if ((kind & lead) && end - at >= 2 && (plain_kinds[at[1]] & trail)) {
      at += 2;
      continue;
    }
    // What is left here is a control character (C0 or DEL), a four-byte
    // character, or bytes that are no character at all.
    const char* c = reinterpret_cast<const char*>(at);
    if (gb18030_length(c, static_cast<std::size_t>(end - at)) != 4) return false;
    // The C1 controls U+0080..U+009F are the first 32 four-byte
    // characters, 81 30 81 30 to 81 30 84 31.
    unsigned index = four_byte_index(c);
    if (index < 32 || is_bidirectional_control(index)) return false;
    at += 4;
  }
  return true;
}
