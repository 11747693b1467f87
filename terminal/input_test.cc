#include "terminal/input.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/fakes.h"
#include "tests/random_typing.h"

namespace {

std::string all_bytes(input& in) {
  std::string got;
  for (int byte = in.get(); byte >= 0; byte = in.get()) got += char(byte);
  return got;
}

TEST(Input, CrLfReadsAsOneLineFeedAndALoneCrStays) {
  // These chunk sizes put the CR of a CR LF at the end of a read.
  for (std::size_t chunk : {1, 2, 3, 1000}) {
    memory_console io("a\r\nb\rc\r\r\nd\r", chunk);
    EXPECT_EQ(all_bytes(io.in), "a\nb\rc\r\nd\r") << "chunk " << chunk;
  }
}

// A CR that ends one read is kept at the front of the buffer, and the
// next read fills the rest of it.
TEST(Input, ACrAtTheEndOfOneReadThenAReadThatFillsTheBuffer) {
  std::string full(input::capacity * 2, 'x');
  for (const char* after : {"\n", "y"}) {
    piece_source source({"a\r", after + full + "\r\nz"});
    memory_sink sink;
    output out(sink);
    input in(source, out);
    std::string expected = std::string(*after == '\n' ? "a" : "a\r") + after + full + "\nz";
    EXPECT_EQ(all_bytes(in), expected) << "after the CR: " << after;
  }
}

TEST(Input, SkippingALineTakesItsLineFeedAndNoMore) {
  for (std::size_t chunk : {1, 2, 3, 1000}) {
    memory_console io("rest of\ra line\r\nnext\nlast", chunk);
    ASSERT_TRUE(io.in.skip_line()) << "chunk " << chunk;
    EXPECT_EQ(io.in.get(), 'n');
    ASSERT_TRUE(io.in.skip_line());
    EXPECT_EQ(io.in.get(), 'l');
    EXPECT_FALSE(io.in.skip_line());
    EXPECT_EQ(io.in.get(), -1);
  }
}

TEST(Input, EveryByteValueComesThrough) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += char(b);
  memory_console io(bytes);
  EXPECT_EQ(all_bytes(io.in), bytes);
}

TEST(Input, TokensSkipEveryKindOfSpaceAndLeaveTheDelimiter) {
  memory_console io(" \t\r\n\v\f12 ab\r\nlast");
  char token[8];
  ASSERT_EQ(io.in.read_token(token, sizeof token), 2u);
  EXPECT_EQ(std::string(token, 2), "12");
  ASSERT_EQ(io.in.read_token(token, sizeof token), 2u);
  EXPECT_EQ(std::string(token, 2), "ab");
  EXPECT_EQ(io.in.get(), '\n');
  ASSERT_EQ(io.in.read_token(token, sizeof token), 4u);
  EXPECT_EQ(io.in.read_token(token, sizeof token), 0u);
  EXPECT_EQ(io.in.get(), -1);
}

// Returns the tokens read one after another from `typed`, which arrives at
// most `chunk` bytes a read.
std::vector<std::string> tokens_of(const std::string& typed, std::size_t chunk) {
  memory_console io(typed, chunk);
  std::vector<std::string> tokens;
  char token[64];
  while (std::size_t length = io.in.read_token(token, sizeof token)) {
    tokens.emplace_back(token, length);
  }
  return tokens;
}

TEST(Input, AFullWidthSpaceSeparatesTokensAsABlankDoes) {
  const std::string space = "\xA1\xA1";  // U+3000
  struct {
    std::string typed;  // GB18030
    std::vector<std::string> tokens;
  } cases[] = {
      // 王䶮　李𠮷
      {"\xCD\xF5\xFE\x9F" + space + "\xC0\xEE\x95\x34\xB2\x35",
       {"\xCD\xF5\xFE\x9F", "\xC0\xEE\x95\x34\xB2\x35"}},
      {space + space + "A" + space + " B" + space + "\n" + space, {"A", "B"}},
      {"1" + space + "2\r\n", {"1", "2"}},
      // 啊、 holds A1 A1 across its two characters; 啊　、 has a full-width
      // space between them.
      {"\xB0\xA1\xA1\xA2 x", {"\xB0\xA1\xA1\xA2", "x"}},
      {"\xB0\xA1" + space + "\xA1\xA2", {"\xB0\xA1", "\xA1\xA2"}},
      // After a four-byte character, and after bytes that are not
      // characters.
      {"\x81\x30\x8A\x39" + space + "\xFF" + space + "\x80", {"\x81\x30\x8A\x39", "\xFF", "\x80"}},
      // Half of a full-width space is not a space.
      {"A\xA1 B", {"A\xA1", "B"}},
  };
  for (const auto& c : cases) {
    for (std::size_t chunk : {1, 2, 3, 5, 1000}) {
      EXPECT_EQ(tokens_of(c.typed, chunk), c.tokens) << c.typed << ", chunk " << chunk;
    }
  }
}

TEST(Input, ALongTokenIsMeasuredButOnlyItsStartKept) {
  memory_console io(std::string(300000, 'x') + " y", 4096);
  char token[4] = {};
  EXPECT_EQ(io.in.read_token(token, sizeof token), 300000u);
  EXPECT_EQ(std::string(token, 4), "xxxx");
  EXPECT_EQ(io.in.read_token(token, sizeof token), 1u);
}

TEST(Input, OutputReachesTheSinkOnlyWhenInputMustWait) {
  memory_console io("ab", 1);
  io.out.put("one");
  EXPECT_EQ(io.in.get(), 'a');
  EXPECT_EQ(io.sink.bytes, "one");
  io.out.put("two");
  io.out.put("three");
  EXPECT_EQ(io.sink.writes, 1);
  EXPECT_EQ(io.in.get(), 'b');
  EXPECT_EQ(io.sink.bytes, "onetwothree");
  EXPECT_EQ(io.sink.writes, 2);
  EXPECT_EQ(io.in.get(), -1);
  EXPECT_EQ(io.sink.writes, 2);  // nothing new to write
}

TEST(Input, InputEndsOnceOutputHasFailed) {
  memory_sink sink;
  sink.fail = true;
  output out(sink);
  memory_source source("abc", 1);
  input in(source, out);
  out.put("prompt");
  EXPECT_EQ(in.get(), -1);
  EXPECT_EQ(source.reads, 0);
  EXPECT_TRUE(out.failed());
}

TEST(Input, PlainIntegersAreTakenInOnePassOrLeftWhole) {
  struct {
    const char* bytes;
    bool taken;
    std::int32_t value;
  } cases[] = {
      {"5 ", true, 5},
      {"\n-17\n", true, -17},
      {"999999999 ", true, 999999999},
      {"1234567890 ", false, 0},  // ten digits: left to the full reading
      {"99999999999999999999 ", false, 0},
      {"5", false, 0},     // may go on in the next read
      {"5\r\n", true, 5},  // CR LF ends a line as LF does
      {"\r\n5\r\n", true, 5},
      {"5\r", false, 0},  // a CR LF may be cut by the end of a read
      {"5\rx", false, 0},
      {"\t5 ", false, 0},
      {"5x ", false, 0},
      {":\n", false, 0},  // the ASCII neighbours of the digits are not digits
      {"1:\n", false, 0},
      {"/\n", false, 0},
      {"-:\n", false, 0},
      {"12:\n", false, 0},
      {"1234:\n", false, 0},
      {"- ", false, 0},
  };
  for (const auto& c : cases) {
    memory_console io(c.bytes);
    io.in.peek();  // brings the bytes into the buffer
    std::int32_t value = 0;
    ASSERT_EQ(io.in.take_small_integer(value), c.taken) << c.bytes;
    EXPECT_EQ(value, c.value) << c.bytes;
    if (!c.taken) {
      memory_source again(c.bytes);
      input untouched(again, io.out);
      EXPECT_EQ(all_bytes(io.in), all_bytes(untouched)) << "nothing taken";
    }
  }
}

TEST(Input, SeveralPlainIntegersAreTakenAllOrNone) {
  memory_console io("1 2 3\n4 5 x 7 ");
  io.in.peek();
  std::int32_t values[3] = {};
  ASSERT_TRUE(io.in.take_small_integers(values, 3));
  EXPECT_EQ(values[2], 3);
  std::int32_t more[3] = {9, 9, 9};
  EXPECT_FALSE(io.in.take_small_integers(more, 3));
  EXPECT_EQ(more[0], 9);
  EXPECT_EQ(all_bytes(io.in), "\n4 5 x 7 ");
}

// The rule of the one-pass reading, written in the plain way on the text:
// blanks, LFs and CR LFs, an optional '-', one to nine digits, then a
// blank, LF or CR LF, all of it `count` times. Returns where the reading
// stops, or npos if it takes nothing.
std::size_t plain_small_integers(const std::string& text, int count,
                                 std::vector<std::int32_t>& values) {
  auto is_separator = [&](std::size_t at) {
    return at < text.size() &&
           (text[at] == ' ' || text[at] == '\n' || text.compare(at, 2, "\r\n") == 0);
  };
  auto is_digit = [&](std::size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
  };
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    while (is_separator(at)) ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    std::size_t digits = at;
    while (is_digit(at)) ++at;
    if (at == digits || at - digits > 9 || !is_separator(at)) return std::string::npos;
    std::int32_t magnitude = std::stoi(text.substr(digits, at - digits));
    values.push_back(negative ? -magnitude : magnitude);
  }
  return at;
}

TEST(Input, PlainIntegersInOnePassAreThoseOfThePlainRule) {
  std::mt19937 random(15);
  const char* pieces[] = {" ", "\n", "\r\n", "\r",  "\t",        "-",          "+",    "x",
                          "0", "7",  "42",   "100", "999999999", "1000000000", "12345"};
  std::vector<std::string> texts = {
      "",           " ",     "5 ",           "-0 ", "999999999 -999999999\n", "0000000001 ",
      "000000001 ", "1 2 3", "\r\n\r\n8\r\n"};
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (int n = random() % 12; n > 0; --n) text += pieces[random() % std::size(pieces)];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    for (int count = 1; count <= 4; ++count) {
      std::vector<std::int32_t> expected;
      std::size_t stop = plain_small_integers(text, count, expected);
      memory_console io(text);
      io.in.peek();
      std::int32_t values[4] = {-1, -1, -1, -1};
      ASSERT_EQ(io.in.take_small_integers(values, count), stop != std::string::npos)
          << text << " count " << count;
      if (stop == std::string::npos) {
        stop = 0;  // nothing taken, no value stored
        expected.assign(count, -1);
      }
      for (std::size_t v = 0; v < expected.size(); ++v) {
        EXPECT_EQ(values[v], expected[v]) << text;
      }
      memory_source rest(text.substr(stop));
      input untouched(rest, io.out);
      EXPECT_EQ(all_bytes(io.in), all_bytes(untouched)) << text;
    }
  }
}

// When the typing arrives one byte a read, no token ever lies whole in the
// buffer together with the byte after it, so every token is read the plain
// way, byte by byte through peek(). When it is read in larger pieces, most
// tokens are taken straight from the buffer.
TEST(Input, TokensTakenFromTheBufferAreTheTokensReadByteByByte) {
  std::mt19937 random(14);
  for (int texts = 0; texts < 300; ++texts) {
    std::string text = random_typing(random, 40);
    for (std::size_t chunk : typing_chunks) {
      memory_console fast(text, chunk);
      memory_console plain(text, 1);
      for (;;) {
        char fast_kept[24];
        char plain_kept[24];
        std::size_t capacity = 1 + random() % sizeof fast_kept;  // cuts some tokens short
        std::string_view fast_token;
        std::string_view plain_token;
        std::size_t length = fast.in.read_token(fast_kept, capacity, fast_token);
        ASSERT_EQ(length, plain.in.read_token(plain_kept, capacity, plain_token)) << text;
        ASSERT_EQ(fast_token, plain_token) << text;
        if (length == 0) break;
        ASSERT_EQ(fast.in.peek(), plain.in.peek()) << text;
        if (random() % 5 == 0) {
          ASSERT_EQ(fast.in.skip_line(), plain.in.skip_line());
        }
      }
      EXPECT_EQ(fast.in.get(), -1);
    }
  }
}

}  // namespace
