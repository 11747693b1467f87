// The shape of GB18030 text, which the roster holds: one byte for ASCII,
// two for every GBK character, four for the rest of Unicode.
#ifndef CHARACTERS_GB18030_H
#define CHARACTERS_GB18030_H

#include <cstddef>

// The most bytes one character takes.
constexpr std::size_t gb18030_max_character = 4;

// The length of the well-formed character at `bytes` (1, 2 or 4), or 0 if
// the `available` bytes there start none, or only part of one. A sequence
// of four that GB18030 gives no character (past 84 31 A4 39 in the BMP's
// part, past E3 32 9A 35, or between the two) starts none.
std::size_t gb18030_length(const char* bytes, std::size_t available);

// How many of the `available` bytes at `bytes`, which start no whole
// character, were meant as one: a first byte and what came of a four-byte
// character's second, third and fourth bytes after it (four of that shape
// that stand for no character), else the one byte.
std::size_t gb18030_cut_length(const char* bytes, std::size_t available);

// How many of the `size` bytes at `bytes`, which start at a character
// boundary, to convert now: all but the start of a character cut off at
// the end, which waits for the rest of it.
std::size_t gb18030_complete_prefix(const char* bytes, std::size_t size);

// The first byte of a character of two or four bytes.
constexpr bool gb18030_first_byte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// The second byte of a character of two bytes.
constexpr bool gb18030_second_of_two(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// Whether the `size` bytes at `bytes` are whole characters one after
// another, none of them a control character (C0 or DEL, or C1, which some
// terminals act on too) nor a bidirectional control (U+202A to U+202E,
// U+2066 to U+2069, which can make a name show as another): text that can
// be stored and shown as typed.
bool gb18030_is_plain_text(const char* bytes, std::size_t size);

// Stands in typed text for each byte or character that could not be
// converted exactly: no GB18030 text holds this byte, so an answer that
// holds it is refused rather than stored changed.
constexpr char gb18030_unconvertible = static_cast<char>(0xFF);

#endif  // CHARACTERS_GB18030_H
