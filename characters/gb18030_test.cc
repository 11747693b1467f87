#include "characters/gb18030.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Gb18030, CharactersAreOneTwoOrFourBytes) {
  struct {
    std::string bytes;
    std::size_t length;
  } cases[] = {
      {"A", 1},
      {std::string(1, '\0'), 1},
      {"\xD5\xC5", 2},
      {"\xFE\x9F", 2},
      {"\x81\x30\x8A\x39", 4},
      {"\x95\x34\xB2\x35", 4},
      {"\x80", 0},
      {"\xFF\x40", 0},
      {"\xD5", 0},
      {"\x81\x30\x8A", 0},
      {"\x81\x20", 0},
      {"\x81\x30\x20\x30", 0},
      // Four bytes of this shape stand for a character only within the
      // BMP's run and the supplementary planes' run.
      {"\x84\x31\xA4\x39", 4},  // U+FFFF
      {"\x84\x31\xA5\x30", 0},
      {"\x8F\x39\xFE\x39", 0},
      {"\x90\x30\x81\x30", 4},  // U+10000
      {"\xE3\x32\x9A\x35", 4},  // U+10FFFF
      {"\xE3\x32\x9A\x36", 0},
      {"\xFE\x39\xFE\x39", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gb18030_length(c.bytes.data(), c.bytes.size()), c.length) << c.bytes;
  }
}

TEST(Gb18030, OnlyTheStartOfACharacterCutOffAtTheEndWaits) {
  const std::string whole = "A\xD5\xC5\x81\x30\x8A\x39";  // A 张 ñ
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    std::size_t expected = size == 2 ? 1 : size >= 4 && size < 7 ? 3 : size;
    EXPECT_EQ(gb18030_complete_prefix(whole.data(), size), expected) << "of " << size;
  }
  // Bytes that start no character are passed on, to be shown as '?'.
  EXPECT_EQ(gb18030_complete_prefix("A\x80", 2), 2u);
  EXPECT_EQ(gb18030_complete_prefix("A\x81\x20", 3), 3u);
  EXPECT_EQ(gb18030_complete_prefix("\x81\x30\x20", 3), 3u);
  // Nothing waits once four bytes are there: four bytes that make no
  // character are passed on.
  EXPECT_EQ(gb18030_complete_prefix("\x81\x30\x81\x41", 4), 4u);
}

TEST(Gb18030, BytesThatStartNoCharacterAreTakenAsMuchAsWasMeantAsOne) {
  struct {
    std::string bytes;
    std::size_t length;
  } cases[] = {
      {"\x80", 1},
      {"\x81", 1},
      {"\x81\x20", 1},
      {"\x81\x36", 2},
      {"\x81\x36\n", 2},
      {"\x81\x36\x81", 3},
      {"\x81\x36\x81\n", 3},
      {"\xE3\x32\x9A\x36", 4},
      {"\xFE\x39\xFE\x39", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gb18030_cut_length(c.bytes.data(), c.bytes.size()), c.length) << c.bytes;
  }
}

TEST(Gb18030, PlainTextIsWholeCharactersAndNoControls) {
  struct {
    std::string bytes;
    bool plain;
  } cases[] = {
      {"", true},
      {"Alice", true},
      {"\xCD\xF5\xCE\xE5", true},          // 王五
      {"\xC0\xEE\x95\x34\xB2\x35", true},  // 李𠮷
      {"\x81\x30\x84\x32\xA1\xA2", true},  // U+00A0, 、
      {"~!", true},
      {"Bo\x1B[Db", false},  // an arrow key
      {std::string("Al\0ice", 6), false},
      {"\x7F", false},
      {"a\x1F", false},
      {"\x81\x30\x81\x30", false},  // U+0080
      {"\x81\x30\x84\x31", false},  // U+009F
      {"Bob\xFF", false},
      {"\xCD\xF5\xCE\xC1\xF9", false},  // 王五, Backspace, 六 on GBK
      {"\x80", false},
      {"\x81\x30\x8A", false},
      // The first and last of the bidirectional controls U+202A to U+202E
      // and U+2066 to U+2069, and the characters just outside them.
      {"a\x81\x36\xA6\x37", false},
      {"\x81\x36\xA7\x31", false},
      {"\x81\x36\xAC\x32", false},
      {"\x81\x36\xAC\x35", false},
      {"\x81\x36\xA6\x36", true},
      {"\x81\x36\xA7\x32", true},
      {"\x81\x36\xAC\x31", true},
      {"\x81\x36\xAC\x36", true},
      {"\x84\x31\xA5\x30", false},  // not a character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gb18030_is_plain_text(c.bytes.data(), c.bytes.size()), c.plain) << c.bytes;
  }
}

}  // namespace
