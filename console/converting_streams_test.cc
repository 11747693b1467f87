#include "console/converting_streams.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gbk.h"
#include "tests/fakes.h"

namespace {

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
