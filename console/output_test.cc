/*
 * Checks that output holds bytes back until its buffer fills or flush is called, and that they
 * arrive in order.
 */
#include "console/output.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fakes.h"

namespace {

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
