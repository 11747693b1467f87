#include "terminal/posix_converting_streams.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "terminal/input.h"
#include "tests/fakes.h"
#include "tests/gbk.h"
#include "texts/texts.h"

namespace {

// Returns `piece` repeated to `size` bytes, or just over.
std::string repeat_to(const std::string& piece, std::size_t size) {
  std::string text;
  while (text.size() < size) text += piece;
  return text;
}

// Returns everything that `raw` gives through a UTF-8 converting source,
// read `capacity` bytes at a time.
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

// Returns everything that `utf8`, typed at most `chunk` bytes a read, gives
// through a UTF-8 converting source.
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

// ñ, a Hangul syllable and 𠮷 take as many bytes in GB18030 as in UTF-8,
// or more. Wherever the end of the reader's buffer falls inside one of
// them, it arrives whole with the next read.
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

// The console's input reads into its whole buffer, so the start of a
// character kept from one read leaves that much less room for the next.
TEST(ConvertingSource, ACharacterSplitAcrossReadsThenAFullRead) {
  std::string rest = "\xBC\xA0" + std::string(input::capacity * 2, 'x');  // 张's tail
  piece_source raw({"ab\xE5", rest});
  std::string got = read_all(raw, input::capacity);
  EXPECT_EQ(got.size(), 2 + 2 + input::capacity * 2);
  EXPECT_EQ(got, gb18030("ab张") + std::string(input::capacity * 2, 'x'));
}

TEST(ConvertingSource, HeldCharactersAreHandedOnWithoutWaitingForMore) {
  // Sixteen typed bytes are eight ñ, which make 32 bytes once converted.
  // The second half is held, and the next read must hand it on rather than
  // wait for typing that may never come.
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

// Each invalid byte becomes a byte that no GB18030 text holds, so the
// answer is refused. A '?' would be stored as if it had been typed.
TEST(ConvertingSource, EachInvalidByteBecomesAByteNoTextHolds) {
  for (std::size_t chunk : {1, 1000}) {
    EXPECT_EQ(typed_as_gbk("\xFF\xFE"
                           "A \xE5\xBC",
                           chunk),
              "\xFF\xFF"
              "A \xFF\xFF");
    EXPECT_EQ(typed_as_gbk("\xC0\xAF"
                           "1 "
                           "\xE5"
                           "2",
                           chunk),
              "\xFF\xFF"
              "1 \xFF"
              "2");
    EXPECT_EQ(typed_as_gbk("Bob\xFF \xE5\xBC\xA0\xE4", chunk), "Bob\xFF \xD5\xC5\xFF");
  }
}

// What the terminal held typed ahead is dropped, and so is what the source
// held of it, converted or not: the start of a character, and the rest of a
// character converted aside. Elsewhere nothing is dropped.
TEST(ConvertingSource, DroppingWhatWasTypedAheadDropsWhatIsHeldToo) {
  terminal_source terminal({"\xE5\xBC\xA0\xE5\xBC", "A\n"});  // 张, half of 张
  converting_source source(terminal, "UTF-8");
  ASSERT_TRUE(source.ready());
  char buffer[1];
  ASSERT_EQ(source.read(buffer, sizeof buffer), 1u);  // the rest of 张 is aside
  EXPECT_EQ(buffer[0], '\xD5');
  EXPECT_TRUE(source.drop_typed_ahead());
  EXPECT_EQ(terminal.drops, 1);
  std::string got;
  char more[16];
  while (std::size_t n = source.read(more, sizeof more)) got.append(more, n);
  EXPECT_EQ(got, "A\n");

  memory_source redirected("x");
  converting_source piped(redirected, "UTF-8");
  EXPECT_FALSE(piped.drop_typed_ahead());
}

// Returns what `gbk_bytes` shows as when written through a UTF-8
// converting sink in two pieces, split at `at`.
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
  std::string typed = "\xF0\x9F\x98\x80";  // an emoji: 4 bytes in GB18030
  std::string stored = typed_as_gbk(typed, 1);
  EXPECT_EQ(stored.size(), 4u);
  for (std::size_t at = 0; at <= stored.size(); ++at) {
    EXPECT_EQ(shown_as_utf8(stored, at), typed);
  }
}

TEST(ConvertingSink, InvalidBytesShowAsQuestionMarks) {
  EXPECT_EQ(shown_as_utf8("A\xFF"
                          "B",
                          1),
            "A?B");
  EXPECT_EQ(shown_as_utf8("\x81\x20"
                          "C",
                          3),
            "? C");
}

// Only the start of a character that a write cuts short waits for the next
// write. Bytes that cannot start a character are shown in the same write.
TEST(ConvertingSink, AWriteEndingInBytesThatStartNoCharacterIsShownWhole) {
  struct {
    std::string written, shown;
  } const cases[] = {
      {"\x8A\x39 ", "?9 "},
      {"A\x81\x30"
       "B",
       "A?0B"},
      {"\x81\x30\x81\x7F", "?0?\x7F"},
      {"A\x81\x30\x81", "A"},  // cut short: held back
      {"A\x81\x30", "A"},
      {"A\x81", "A"},
  };
  for (const auto& c : cases) {
    memory_sink raw;
    converting_sink sink(raw, "UTF-8");
    ASSERT_TRUE(sink.write(c.written.data(), c.written.size()));
    EXPECT_EQ(raw.bytes, c.shown) << c.shown;
  }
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
  // GBK grows by half in UTF-8, so this text fills the converted buffer and
  // more.
  std::string text = repeat_to("请输入评委1对歌手1的打分", 3 * 1024 * 1024);
  std::string bytes = gb18030(text);
  memory_sink raw;
  converting_sink sink(raw, "UTF-8");
  ASSERT_TRUE(sink.write(bytes.data(), bytes.size()));
  EXPECT_GE(raw.writes, 2);
  EXPECT_EQ(raw.bytes, text);

  // The buffer is full just where a '?' is due.
  memory_sink plain;
  converting_sink ascii(plain, "UTF-8");
  std::string filled(2 * 1024 * 1024, 'A');
  std::string with_stray = filled +
                           "\xFF"
                           "B";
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
// would not change them. Then the terminal gets the bytes the program has.
TEST(Codesets, PassingAsTheyAreIsRightExactlyWhenConversionChangesNothing) {
  const std::string sample = gbk("张三 Alice，第1名");
  for (const char* name :
       {"GBK", "gb2312", "GB18030", "CP936", "EUC-CN", "UTF-8", "ISO-8859-1", "BIG5"}) {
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

// Random text of every kind, in GB18030 bytes if `gb18030_bytes` is set and
// in UTF-8 bytes otherwise: short and long runs of ASCII, characters of
// every length, and bytes that start no character or only part of one, some
// of them right before a run of ASCII.
std::string random_mixed_text(std::mt19937& random, bool gb18030_bytes) {
  static const char* const gb18030_pieces[] = {
      "\xD5\xC5",
      "\xC8\xFD",
      "\xA1\xA4",
      "\x81\x40",
      "\xFE\xFE",  // two bytes
      "\x81\x30\x81\x30",
      "\x95\x32\x82\x36",
      "\xE3\x32\x9A\x35",  // four bytes
      "\x80",
      "\xFF",
      "\x81",
      "\x81\x30",
      "\x81\x30\x81",
      "\xA1\x7F",
      "\x84\x31\xA5\x30",
  };
  static const char* const utf8_pieces[] = {
      "\xC3\xB1",
      "\xE5\xBC\xA0",
      "\xED\x95\x9C",
      "\xF0\xA0\xAE\xB7",
      "\xF0\x9F\x98\x80",
      "\x80",
      "\xFF",
      "\xC0\xAF",
      "\xE5",
      "\xE5\xBC",
      "\xF0\xA0\xAE",
      "\xED\xA0\x80",
  };
  std::string text;
  int pieces = 1 + static_cast<int>(random() % 40);
  for (int i = 0; i < pieces; ++i) {
    if (random() % 2 == 0) {
      std::size_t length = random() % 4 == 0 ? random() % 120 : random() % 8;
      for (std::size_t k = 0; k < length; ++k) text += static_cast<char>(' ' + random() % 95);
      if (random() % 8 == 0) text += '\n';
    } else if (gb18030_bytes) {
      text += gb18030_pieces[random() % std::size(gb18030_pieces)];
    } else {
      text += utf8_pieces[random() % std::size(utf8_pieces)];
    }
  }
  return text;
}

// Returns what `text` shows as when written through a UTF-8 converting
// sink in the pieces that the cuts at `cuts` make.
std::string shown(const std::string& text, const std::vector<std::size_t>& cuts, bool pass_ascii) {
  memory_sink raw;
  converting_sink sink(raw, "UTF-8", pass_ascii);
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    EXPECT_TRUE(sink.write(text.data() + at, cut - at));
    at = cut;
  }
  EXPECT_TRUE(sink.write(text.data() + at, text.size() - at));
  return raw.bytes;
}

// Runs of ASCII pass as they are, and the bytes shown must be those that
// iconv gives for the whole text, wherever the writes end.
TEST(ConvertingSink, PassingAsciiAsItIsShowsWhatConvertingAllOfItShows) {
  std::mt19937 random(14);
  for (int texts = 0; texts < 300; ++texts) {
    std::string text = random_mixed_text(random, true);
    for (std::size_t at = 0; at <= text.size(); ++at) {
      ASSERT_EQ(shown(text, {at}, true), shown(text, {at}, false)) << "split at " << at;
    }
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < text.size(); at += 1 + random() % 7) cuts.push_back(at);
    ASSERT_EQ(shown(text, cuts, true), shown(text, cuts, false));
  }
}

TEST(ConvertingSink, PassingAsciiFillsTheOutputBufferAndGoesOn) {
  std::mt19937 random(41);
  std::string text;
  while (text.size() < 5 * 1024 * 1024) text += random_mixed_text(random, true);
  for (std::size_t piece : {std::size_t{4096}, std::size_t{1} << 20, text.size()}) {
    std::vector<std::size_t> cuts;
    for (std::size_t at = piece; at < text.size(); at += piece) cuts.push_back(at);
    ASSERT_EQ(shown(text, cuts, true), shown(text, cuts, false)) << "writes of " << piece;
  }
}

// Returns everything typed, read `capacity` bytes at a time from source
// reads of at most `chunk` bytes. The size of each read is noted, with a
// '|' where the source was read from, so that the two ways must also hand
// on the same amount just as soon.
std::string typed(const std::string& text, std::size_t chunk, std::size_t capacity,
                  bool pass_ascii) {
  memory_source raw(text, chunk);
  converting_source source(raw, "UTF-8", pass_ascii);
  std::string got;
  std::vector<char> buffer(capacity);
  int reads = 0;
  while (std::size_t n = source.read(buffer.data(), capacity)) {
    got += (raw.reads > reads ? "|" : "") + std::to_string(n) + ":";
    reads = raw.reads;
    got.append(buffer.data(), n);
  }
  return got;
}

TEST(ConvertingSource, PassingAsciiAsItIsReadsWhatConvertingAllOfItReads) {
  std::mt19937 random(14);
  for (int texts = 0; texts < 300; ++texts) {
    std::string text = random_mixed_text(random, false);
    for (std::size_t chunk : {1, 2, 3, 5, 7, 64, 1000}) {
      for (std::size_t capacity : {1, 2, 3, 5, 16, 64, 4096}) {
        ASSERT_EQ(typed(text, chunk, capacity, true), typed(text, chunk, capacity, false))
            << "chunk " << chunk << ", capacity " << capacity;
      }
    }
  }
}

}  // namespace

namespace {

// The operator's bytes printed on a UTF-8 terminal, which takes the
// program's texts in UTF-8 as they are, read just as they would through a
// converting sink, the way every other terminal gets them. This holds
// wherever the output's buffer ends around them.
TEST(Utf8Printer, TheOperatorsBytesShowAsAConvertingSinkShowsThemAtEveryEdgeOfTheBuffer) {
  iconv_utf8_printer printer;
  ASSERT_TRUE(printer.ready());
  const terminal_encoding utf8_terminal{&utf8_texts, &printer};
  // Two-byte and four-byte characters, ASCII, and bytes that start no
  // character, which no stored name holds but a converting sink shows.
  const std::string name = gb18030("李𠮷张三Zoë") +
                           "\x80"
                           "A\x81\x20";
  memory_sink reference_sink;
  {
    converting_sink sink(reference_sink, "UTF-8");
    ASSERT_TRUE(sink.ready() && sink.write(name.data(), name.size()));
  }
  const std::string filler(output::capacity, 'z');
  for (std::size_t left = 0; left <= utf8_capacity(name.size()) + 2; ++left) {
    memory_sink sink;
    output out(sink, utf8_terminal);
    std::string_view before(filler.data(), output::capacity - left);
    out.put(before);
    out.put_gb18030(name);
    out.put(out.texts().query_id);
    ASSERT_TRUE(out.flush());
    ASSERT_LE(sink.writes, 2) << left;
    ASSERT_EQ(sink.bytes.compare(0, before.size(), before), 0) << left;
    EXPECT_EQ(sink.bytes.substr(before.size()), reference_sink.bytes + "\n这位选手的编号是")
        << left;
  }
}

}  // namespace
