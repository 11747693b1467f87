#include "texts/texts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tests/gbk.h"

namespace {

// A UTF-8 terminal is given the UTF-8 texts as they are, and any other
// terminal is given the GBK texts converted. So every UTF-8 text must be
// the same text as its GBK one, as the terminal's own converter reads it.
TEST(Texts, EachUtf8TextIsItsGbkTextConverted) {
  ASSERT_EQ(sizeof(text_table), std::size(every_text) * sizeof(std::string_view));
  for (const text_entry& entry : every_text) {
    std::string converted;
    ASSERT_TRUE(converted_exactly(gbk_texts.*entry.text, "UTF-8", "GB18030", converted))
        << entry.name;
    EXPECT_EQ(converted, utf8_texts.*entry.text) << entry.name;
    EXPECT_EQ((gbk_texts.*entry.text).data()[(gbk_texts.*entry.text).size()], '\0') << entry.name;
    EXPECT_EQ((utf8_texts.*entry.text).data()[(utf8_texts.*entry.text).size()], '\0') << entry.name;
  }
}

}  // namespace
