#include "show/display_width.h"

#include <gtest/gtest.h>

#include "tests/gbk.h"

namespace {

TEST(DisplayWidth, ChineseTakesTwoColumnsAndAsciiOne) {
  EXPECT_EQ(display_width(""), 0u);
  EXPECT_EQ(display_width("Alice"), 5u);
  EXPECT_EQ(display_width(gbk("张三")), 4u);
  EXPECT_EQ(display_width(gbk("未排名")), 6u);
  EXPECT_EQ(display_width(gbk("李A四b")), 6u);
  EXPECT_EQ(display_width("\x81\x30\x81\x30"
                          "a"),
            3u);  // a four-byte character
  // A byte that starts no character is shown as one '?'.
  EXPECT_EQ(display_width("\xFF"
                          "a"),
            2u);
  EXPECT_EQ(display_width("a\x81"), 2u);
  // 0x81 0x30 is only half a four-byte character, so 0x81, '0' and 'a' count one column each.
  EXPECT_EQ(display_width("\x81\x30"
                          "a"),
            3u);
}

}  // namespace
