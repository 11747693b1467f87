/*
 * Checks input and output together over in-memory streams. The source's chunk size limits what one
 * read yields, so a test can break the data at awkward places, and the sink counts its writes and
 * can be made to fail. Each input is given the output as well, because it flushes that before it
 * reads from the source.
 */
#include "console/input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_console.h"

namespace {

std::string all_bytes(input& in) {
  std::string got;
  for (int byte = in.get(); byte >= 0; byte = in.get()) got += char(byte);
  return got;
}

TEST(Input, CrLfReadsAsOneLineFeedAndALoneCrStays) {
  // Chunk sizes put the CR of a CR LF at the end of a read.
  for (std::size_t chunk : {1, 2, 3, 1000}) {
    memory_sink sink;
    output out(sink);
    memory_source source("a\r\nb\rc\r\r\nd\r", chunk);
    input in(source, out);
    // After c the first CR stands alone and the second joins the LF; the CR after d is kept
    // because input ends there.
    EXPECT_EQ(all_bytes(in), "a\nb\rc\r\nd\r") << "chunk " << chunk;
  }
}

TEST(Input, EveryByteValueComesThrough) {
  std::string bytes;
  // 0xFF must come back as 255, distinct from the -1 that ends input. CR is followed by 0x0E here,
  // so it is not folded away.
  for (int b = 0; b < 256; ++b) bytes += char(b);
  memory_sink sink;
  output out(sink);
  memory_source source(bytes);
  input in(source, out);
  EXPECT_EQ(all_bytes(in), bytes);
}

TEST(Input, TokensSkipEveryKindOfSpaceAndLeaveTheDelimiter) {
  memory_sink sink;
  output out(sink);
  memory_source source(" \t\r\n\v\f12 ab\r\nlast");
  input in(source, out);
  char token[8];
  ASSERT_EQ(in.read_token(token, sizeof token), 2u);
  EXPECT_EQ(std::string(token, 2), "12");
  ASSERT_EQ(in.read_token(token, sizeof token), 2u);
  EXPECT_EQ(std::string(token, 2), "ab");
  // The CR LF after ab is still unread and shows as one line feed.
  EXPECT_EQ(in.get(), '\n');
  ASSERT_EQ(in.read_token(token, sizeof token), 4u);
  EXPECT_EQ(in.read_token(token, sizeof token), 0u);
  EXPECT_EQ(in.get(), -1);
}

TEST(Input, ALongTokenIsMeasuredButOnlyItsStartKept) {
  memory_sink sink;
  output out(sink);
  memory_source source(std::string(300000, 'x') + " y", 4096);
  input in(source, out);
  char token[4] = {};
  // The full length comes back though only four bytes are stored, which lets a caller tell a cut
  // token from a whole one.
  EXPECT_EQ(in.read_token(token, sizeof token), 300000u);
  EXPECT_EQ(std::string(token, 4), "xxxx");
  EXPECT_EQ(in.read_token(token, sizeof token), 1u);
}

TEST(Input, OutputReachesTheSinkOnlyWhenInputMustWait) {
  memory_sink sink;
  output out(sink);
  memory_source source("ab", 1);
  input in(source, out);
  out.put("one");
  EXPECT_EQ(in.get(), 'a');
  EXPECT_EQ(sink.bytes, "one");
  out.put("two");
  out.put("three");
  EXPECT_EQ(sink.writes, 1);
  EXPECT_EQ(in.get(), 'b');
  EXPECT_EQ(sink.bytes, "onetwothree");
  EXPECT_EQ(sink.writes, 2);
  EXPECT_EQ(in.get(), -1);
  EXPECT_EQ(sink.writes, 2);  // nothing new to write
}

TEST(Input, InputEndsOnceOutputHasFailed) {
  memory_sink sink;
  sink.fail = true;
  output out(sink);
  memory_source source("abc", 1);
  input in(source, out);
  out.put("prompt");
  EXPECT_EQ(in.get(), -1);
  // The failed flush ends input before the source is asked for anything.
  EXPECT_EQ(source.reads, 0);
  EXPECT_TRUE(out.failed());
}

TEST(Output, WritesOnlyWhenFullOrFlushed) {
  memory_sink sink;
  output out(sink);
  std::string big(output::capacity + 10, 'z');
  out.put(big);
  EXPECT_EQ(sink.writes, 1);
  out.print("%s=%d", "n", 42);
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(sink.bytes, big + "n=42");
  EXPECT_EQ(sink.writes, 2);
}

}  // namespace
