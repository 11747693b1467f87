#include "console/converting_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/input.h"
#include "tests/gbk.h"
#include "tests/fakes.h"

namespace {

// `piece` repeated up to `size` bytes or just over.
std::string repeat_to(const std::string& piece, std::size_t size) {
  std::string text;
  while (text.size() < size) text += piece;
  return text;
}

// Everything `source` gives through a UTF-8 converting source, read
// `capacity` bytes at a time.
std::string read_all(byte_source& raw, std::size_t capacity) {
  converting_source source(raw, "UTF-8");
  EXPECT_TRUE(source.ready());
  std::string got;
  std::vector<char> buffer(capacity);
  while (std::size_t n = source.read(buffer.data(), capacity)) {
    EXPECT_LE(n, capacity);
    got.append(buffer.data(), n);
  }
  return got;
}

// Everything `source` gives, read through a UTF-8 converting source.
std::string typed_as_gbk(const std::string& utf8, std::size_t chunk) {
  memory_source raw(utf8, chunk);
  converting_source source(raw, "UTF-8");
  EXPECT_TRUE(source.ready());
  std::string got;
  char buffer[256];
  while (std::size_t n = source.read(buffer, sizeof buffer)) got.append(buffer, n);
  return got;
}

TEST(ConvertingSource, TypedUtf8ArrivesAsGbkHoweverItIsSplit) {
  std::string text = "张三 Alice 一二三四五六七八九\n";
  for (std::size_t chunk : {1, 2, 3, 5, 1000}) {
    EXPECT_EQ(typed_as_gbk(text, chunk), gbk(text)) << "chunk " << chunk;
  }
}

// ñ, a Hangul syllable and 𠮷 take more bytes of GB18030 than of UTF-8 or
// as many: wherever the end of the reader's buffer falls inside one, it
// arrives whole with the next read.
TEST(ConvertingSource, ACharacterThatGrowsPastTheBufferEndComesWithTheNextRead) {
  const std::size_t capacity = 16;
  for (const char* grown : {"ñ", "한", "𠮷"}) {
    for (std::size_t before = 0; before <= capacity; ++before) {
      std::string text = std::string(before, 'x') + grown + grown + "y" + grown;
      for (std::size_t chunk : {1, 1000}) {
        memory_source raw(text, chunk);
        EXPECT_EQ(read_all(raw, capacity), gb18030(text))
            << grown << " after " << before << " bytes, chunk " << chunk;
      }
    }
  }
}

TEST(ConvertingSource, ABufferSmallerThanACharacterGetsItInPieces) {
  std::string text = "ñ한𠮷 张三";
  for (std::size_t capacity : {1, 2, 3}) {
    memory_source raw(text);
    EXPECT_EQ(read_all(raw, capacity), gb18030(text)) << "capacity " << capacity;
  }
}

// The console's input reads with all its buffer: the start of a character
// kept from one read leaves that much less room for the next.
TEST(ConvertingSource, ACharacterSplitAcrossReadsThenAFullRead) {
  std::string rest = "\xBC\xA0" + std::string(input::capacity * 2, 'x');  // 张's tail
  piece_source raw({"ab\xE5", rest});
  std::string got = read_all(raw, input::capacity);
  EXPECT_EQ(got.size(), 2 + 2 + input::capacity * 2);
  EXPECT_EQ(got, gb18030("ab张") + std::string(input::capacity * 2, 'x'));
}

TEST(ConvertingSource, HeldCharactersAreHandedOnWithoutWaitingForMore) {
  // Sixteen bytes typed are eight ñ, 32 bytes converted: the second half
  // is held, and the next read must hand it on rather than wait for
  // typing that may never come.
  memory_source raw("ññññññññ\n", 1000);
  converting_source source(raw, "UTF-8");
  char buffer[16];
  std::string got;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(source.read(buffer, sizeof buffer), 16u);
    got.append(buffer, 16);
  }
  EXPECT_EQ(raw.reads, 1);
  EXPECT_EQ(got, gb18030("ññññññññ"));
  ASSERT_EQ(source.read(buffer, sizeof buffer), 1u);
  EXPECT_EQ(buffer[0], '\n');
}

TEST(ConvertingSource, EachInvalidByteBecomesAQuestionMark) {
  for (std::size_t chunk : {1, 1000}) {
    EXPECT_EQ(typed_as_gbk("\xFF\xFE" "A \xE5\xBC", chunk), "??A ??");
    EXPECT_EQ(typed_as_gbk("\xC0\xAF" "1 " "\xE5" "2", chunk), "??1 ?2");
  }
}

// `gbk_bytes` written in two pieces split at `at`, through a UTF-8
// converting sink.
std::string shown_as_utf8(const std::string& gbk_bytes, std::size_t at) {
  memory_sink raw;
  converting_sink sink(raw, "UTF-8");
  EXPECT_TRUE(sink.ready());
  EXPECT_TRUE(sink.write(gbk_bytes.data(), at));
  EXPECT_TRUE(sink.write(gbk_bytes.data() + at, gbk_bytes.size() - at));
  return raw.bytes;
}

TEST(ConvertingSink, PrintedGbkShowsAsUtf8WhereverAWriteEnds) {
  std::string text = "姓名:张三 编号:1\n请输入操作名\r";
  std::string bytes = gbk(text);
  for (std::size_t at = 0; at <= bytes.size(); ++at) {
    EXPECT_EQ(shown_as_utf8(bytes, at), text) << "split at " << at;
  }
}

TEST(ConvertingSink, CharactersBeyondGbkSurviveTheRoundTrip) {
  std::string typed = "\xF0\x9F\x98\x80";  // an emoji: 4 bytes of GB18030
  std::string stored = typed_as_gbk(typed, 1);
  EXPECT_EQ(stored.size(), 4u);
  for (std::size_t at = 0; at <= stored.size(); ++at) {
    EXPECT_EQ(shown_as_utf8(stored, at), typed);
  }
}

TEST(ConvertingSink, InvalidBytesShowAsQuestionMarks) {
  EXPECT_EQ(shown_as_utf8("A\xFF" "B", 1), "A?B");
  EXPECT_EQ(shown_as_utf8("\x81\x20" "C", 3), "? C");
}

TEST(ConvertingSink, OneWriteLongerThanItsStagingArea) {
  std::string text = repeat_to("张三 Zoë 𠮷 ", 200 * 1024);
  memory_sink raw;
  converting_sink sink(raw, "UTF-8");
  std::string bytes = gb18030(text);
  ASSERT_GT(bytes.size(), 64u * 1024);
  ASSERT_TRUE(sink.write(bytes.data(), bytes.size()));
  EXPECT_EQ(raw.bytes, text);
}

TEST(ConvertingSink, AFullOutputBufferIsWrittenOutAndConversionGoesOn) {
  // GBK grows by half in UTF-8: this fills the converted buffer, and
  // then some.
  std::string text = repeat_to("请输入评委1对歌手1的打分", 3 * 1024 * 1024);
  std::string bytes = gb18030(text);
  memory_sink raw;
  converting_sink sink(raw, "UTF-8");
  ASSERT_TRUE(sink.write(bytes.data(), bytes.size()));
  EXPECT_GE(raw.writes, 2);
  EXPECT_EQ(raw.bytes, text);

  // The buffer full just where a '?' is due.
  memory_sink plain;
  converting_sink ascii(plain, "UTF-8");
  std::string filled(2 * 1024 * 1024, 'A');
  std::string with_stray = filled + "\xFF" "B";
  ASSERT_TRUE(ascii.write(with_stray.data(), with_stray.size()));
  EXPECT_EQ(plain.bytes, filled + "?B");
}

TEST(ConvertingSink, ATerminalOfNeitherUnicodeNorGbkShowsOneQuestionMarkPerCharacter) {
  memory_sink raw;
  converting_sink sink(raw, "ISO-8859-1");
  ASSERT_TRUE(sink.ready());
  std::string bytes = gb18030("姓名:张三 Zoë 𠮷\n");
  ASSERT_TRUE(sink.write(bytes.data(), bytes.size()));
  EXPECT_EQ(raw.bytes, "??:?? Zo\xEB ?\n");

  memory_source typed("Zo\xEB \xF1");
  converting_source source(typed, "ISO-8859-1");
  char buffer[64];
  std::size_t n = source.read(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, n), gb18030("Zoë ñ"));
}

TEST(ConvertingSink, OneWriteInOneWriteOut) {
  memory_sink raw;
  converting_sink sink(raw, "UTF-8");
  std::string page;
  while (page.size() < 64 * 1024) page += gbk("请输入评委1对歌手1的打分");
  page.resize(64 * 1024);  // may cut a character in two
  ASSERT_TRUE(sink.write(page.data(), page.size()));
  EXPECT_EQ(raw.writes, 1);
}

// A codeset passes GBK bytes as they are exactly when converting to it
// would not change them: then the terminal gets what the program has.
TEST(Codesets, PassingAsTheyAreIsRightExactlyWhenConversionChangesNothing) {
  const std::string sample = gbk("张三 Alice，第1名");
  for (const char* name : {"GBK", "gb2312", "GB18030", "CP936", "EUC-CN",
                           "UTF-8", "ISO-8859-1", "BIG5"}) {
    memory_sink raw;
    converting_sink sink(raw, name);
    ASSERT_TRUE(sink.ready()) << name;
    ASSERT_TRUE(sink.write(sample.data(), sample.size()));
    EXPECT_EQ(codeset_is_gbk_or_ascii(name), raw.bytes == sample) << name;
  }
  // ASCII terminals (the C locale) get the bytes as they are too: a
  // conversion could only turn every Chinese character into '?'.
  EXPECT_TRUE(codeset_is_gbk_or_ascii("ANSI_X3.4-1968"));
}

}  // namespace
