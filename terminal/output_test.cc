#include "terminal/output.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "numbers/number_text.h"
#include "tests/fakes.h"
#include "texts/texts.h"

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

TEST(Output, NumbersAreTheSameAtEveryEdgeOfTheBuffer) {
  // Numbers are written straight into the buffer when there is room for any
  // number, and in pieces otherwise. The bytes are the same either way.
  const std::string filler(output::capacity, 'z');
  for (std::size_t left = 0; left <= 2 * number_text_capacity; ++left) {
    memory_sink sink;
    output out(sink);
    std::string_view before(filler.data(), output::capacity - left);
    out.put(before);
    out.put_fixed(-1234.125f, 15, 2);
    out.put_int(-2147483648LL);
    out.put_fixed(7.5f, 0, 6);
    out.put_int(42);
    ASSERT_TRUE(out.flush());
    ASSERT_EQ(sink.bytes.compare(0, before.size(), before), 0) << left;
    EXPECT_EQ(sink.bytes.substr(before.size()), "       -1234.13-21474836487.50000042") << left;
  }
}

// A saved report's GBK bytes may be shown as they are only where both
// the texts and the operator's bytes go out as GBK.
TEST(Output, TakesGbkAsItIsWithTheGbkTextsAndNamesUnconverted) {
  struct : utf8_printer {
    std::size_t to_utf8(std::string_view, char*) override { return 0; }
  } printer;
  const struct {
    terminal_encoding encoding;
    bool as_is;
  } cases[] = {
      {gbk_terminal, true},
      {{&utf8_texts, &printer}, false},
      {{&gbk_texts, &printer}, false},
      {{&utf8_texts, nullptr}, false},
  };
  for (const auto& c : cases) {
    memory_sink sink;
    output out(sink, c.encoding);
    EXPECT_EQ(out.takes_gbk_as_is(), c.as_is) << (&out.texts() == &gbk_texts ? "GBK" : "UTF-8")
                                              << (c.encoding.names ? ", converted" : "");
  }
}

}  // namespace
