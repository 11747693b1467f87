// The structure of GB18030 text, the encoding the roster is held in. An
// ASCII character takes one byte, every GBK character takes two, and every
// other Unicode character takes four.
#ifndef CHARACTERS_GB18030_H
#define CHARACTERS_GB18030_H

#include <cstddef>

// The largest number of bytes that one character takes.
constexpr std::size_t gb18030_max_character = 4;

// Returns the length (1, 2 or 4) of the well-formed character at `bytes`,
// or 0 if the `available` bytes there do not start a character or hold only
// part of one. A four-byte sequence to which GB18030 gives no character
// (after 84 31 A4 39 in the part for the BMP, after E3 32 9A 35, or between
// the two parts) does not start a character.
std::size_t gb18030_length(const char* bytes, std::size_t available);

// The `available` bytes at `bytes` do not start a whole character. Returns
// how many of them were meant as one character: a first byte together with
// the bytes after it that have the shape of a four-byte character's second,
// third and fourth bytes (so all four bytes when they have that shape but
// stand for no character). Otherwise it is the one byte.
std::size_t gb18030_cut_length(const char* bytes, std::size_t available);

// The `size` bytes at `bytes` start at a character boundary. Returns how
// many of them to convert now: all of them except the start of a character
// that is cut off at the end, which waits for the rest of that character.
std::size_t gb18030_complete_prefix(const char* bytes, std::size_t size);

// Whether `byte` can start a two-byte or four-byte character.
constexpr bool gb18030_first_byte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Whether `byte` can be the second byte of a two-byte character.
constexpr bool gb18030_second_of_two(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// Whether the `size` bytes at `bytes` are whole characters, one after
// another, with no control character among them (C0 or DEL, or C1, which
// some terminals also act on) and no bidirectional control (U+202A to
// U+202E and U+2066 to U+2069, which can make a name look like a different
// one). Such text can be stored and shown exactly as it was typed.
bool gb18030_is_plain_text(const char* bytes, std::size_t size);

// This byte stands in typed text for each byte or character that could not
// be converted exactly. No GB18030 text contains this byte, so an answer
// that contains it is refused rather than stored in a changed form.
constexpr char gb18030_unconvertible = static_cast<char>(0xFF);

#endif  // CHARACTERS_GB18030_H
