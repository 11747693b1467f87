#include "contest/roster.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Roster, ANewFieldGetsBlankSheetsAndLeavesTheRestAlone) {
  roster r{};
  r.n = 3;  // the same count again: the appended batch stays where it is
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

// Returns a roster whose slots 1..7 differ from one another in every field.
roster marked_roster(int n, int m) {
  roster r{};
  r.n = n;
  r.m = m;
  for (int s = 1; s <= 7; ++s) {
    r.scores[s][9] = s;
    r.total[s] = 10 * s;
    r.highest[s] = 20 + s;
    r.lowest[s] = 30 + s;
    r.average[s] = 0.5f + static_cast<float>(s);
    r.singers[s].rank = 40 + s;
    store_word(r.singers[s].name, name_width, "name" + std::to_string(s));
    store_word(r.singers[s].id, id_width, "id" + std::to_string(s));
  }
  return r;
}

// Checks that slot `at` holds everything that slot `was` of marked_roster
// held.
void expect_slot_from(const roster& r, int at, int was) {
  EXPECT_EQ(r.scores[at][9], was) << "slot " << at;
  EXPECT_EQ(r.total[at], 10 * was) << "slot " << at;
  EXPECT_EQ(r.highest[at], 20 + was) << "slot " << at;
  EXPECT_EQ(r.lowest[at], 30 + was) << "slot " << at;
  EXPECT_EQ(r.average[at], 0.5f + static_cast<float>(was)) << "slot " << at;
  EXPECT_EQ(r.singers[at].rank, 40 + was) << "slot " << at;
  EXPECT_EQ(field_text(r.singers[at].name, name_width), "name" + std::to_string(was));
  EXPECT_EQ(field_text(r.singers[at].id, id_width), "id" + std::to_string(was));
}

TEST(Roster, TheAppendedBatchFollowsANewFieldWhole) {
  struct {
    int n, m, count;
  } cases[] = {{5, 2, 3}, {2, 2, 4}, {3, 2, 3}, {1, 2, 0}, {0, 2, 5}};
  for (const auto& c : cases) {
    roster r = marked_roster(c.n, c.m);
    begin_field(r, c.count);
    EXPECT_EQ(r.n, c.count);
    EXPECT_EQ(r.m, c.m);
    for (int k = 1; k <= c.m; ++k) expect_slot_from(r, c.count + k, c.n + k);
    // The slots the batch left, beyond the new field, keep what they held.
    for (int s = c.count + c.m + 1; s <= c.n + c.m; ++s) expect_slot_from(r, s, s);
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
  EXPECT_EQ(std::string(one.name, name_width), std::string("ab") + std::string(18, '\0'));
}

}  // namespace
