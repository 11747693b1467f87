#include "contest/roster.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Roster, ANewFieldGetsBlankSheetsAndLeavesTheRestAlone) {
  roster r{};
  r.m = 2;
  for (int s = 1; s <= 5; ++s) {
    r.scores[s][3] = 7;
    r.total[s] = 70;
    r.highest[s] = 9;
    r.lowest[s] = 5;
    r.average[s] = 7.5f;
    r.singers[s].rank = s;
    store_word(r.singers[s].name, name_width, "old");
  }
  begin_field(r, 3);
  EXPECT_EQ(r.n, 3);
  EXPECT_EQ(r.m, 2);
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(r.scores[s][3], 0);
    EXPECT_EQ(r.total[s], 0);
    EXPECT_EQ(r.highest[s], 0);
    EXPECT_EQ(r.lowest[s], 0);
    EXPECT_EQ(r.average[s], 0.0f);
    EXPECT_EQ(r.singers[s].rank, 0);
  }
  for (int s = 4; s <= 5; ++s) {
    EXPECT_EQ(r.average[s], 7.5f);
    EXPECT_EQ(r.singers[s].rank, s);
    EXPECT_EQ(field_text(r.singers[s].name, name_width), "old");
  }
}

TEST(Roster, WordsFitWithTheirTerminatorOrAreRefusedWhole) {
  singer one{};
  std::string name19(19, 'n');
  ASSERT_TRUE(store_word(one.name, name_width, name19));
  EXPECT_EQ(field_text(one.name, name_width), name19);
  EXPECT_FALSE(store_word(one.name, name_width, std::string(20, 'x')));
  EXPECT_EQ(field_text(one.name, name_width), name19);

  ASSERT_TRUE(store_word(one.id, id_width, std::string(11, '7')));
  EXPECT_FALSE(store_word(one.id, id_width, std::string(12, '7')));

  // A NUL typed in a word ends it; nothing after it is stored.
  ASSERT_TRUE(store_word(one.name, name_width, std::string("Al\0ce", 5)));
  EXPECT_EQ(std::string(one.name, name_width), std::string("Al") + std::string(18, '\0'));

  // A shorter word leaves nothing of a longer one behind.
  ASSERT_TRUE(store_word(one.name, name_width, "ab"));
  EXPECT_EQ(std::string(one.name, name_width),
            std::string("ab") + std::string(18, '\0'));
}

}  // namespace
