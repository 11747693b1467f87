#include "contest/scoring.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using sheet = std::array<std::int32_t, judge_count>;

// Scores one slot the way the rank command does.
float final_score(roster& r, int slot, const sheet& scores) {
  for (int k = 0; k < judge_count; ++k) r.scores[slot][k] = scores[k];
  sum_scores(r, slot);
  fold_extremes(r, slot);
  // Has to come last: it reads the total, highest and lowest that the two calls above store.
  compute_average(r, slot);
  return r.average[slot];
}

struct score_case {
  const char* what;
  sheet scores;
  float average;
};

TEST(FinalScore, DropsOneHighestAndOneLowest) {
  const std::int32_t big = 2147483647;
  // 2147483648 does not fit a 32-bit int, so the smallest value is reached by subtracting 1 from
  // -2147483647.
  const std::int32_t small = -2147483647 - 1;
  // The worked example sums to 75; less 10 and 5 that is 60, and 60 / 8 = 7.5. With both extremes
  // present the sum is 7, and taking away big and small, which add up to -1, leaves 8, so the
  // average is 1.
  const score_case cases[] = {
      {"worked example", {9, 8, 7, 10, 6, 5, 8, 9, 7, 6}, 7.5f},
      {"ten equal scores", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 7.0f},
      {"ten equal large",
       {900000, 900000, 900000, 900000, 900000, 900000, 900000, 900000, 900000, 900000},
       900000.0f},
      {"one to ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5.5f},
      {"all negative", {-5, -5, -5, -5, -5, -5, -5, -5, -5, -5}, -5.0f},
      {"above 900000",
       {1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000},
       1000000.0f},
      {"largest scores do not wrap",
       {big, big, big, big, big, big, big, big, big, big},
       2147483647.0f},
      {"smallest scores do not wrap",
       {small, small, small, small, small, small, small, small, small, small},
       -2147483648.0f},
      {"extremes of both ends", {big, small, 1, 1, 1, 1, 1, 1, 1, 1}, 1.0f},
      // 16777217 / 8 = 2097152.125 lies halfway between two floats.
      {"rounded to a float", {0, 0, 0, 0, 0, 0, 0, 0, 16777217, 16777217}, 2097152.0f},
  };
  for (const score_case& c : cases) {
    roster r{};
    begin_field(r, 1);
    EXPECT_EQ(final_score(r, 1, c.scores), c.average) << c.what;
  }
}

// No new field is begun between rounds, so the total itself must be overwritten: if it
// accumulated, the second round would give (140 - 9 - 9) / 8 = 15.25 instead of 9.
TEST(FinalScore, ScoringAgainReplacesTheEarlierRound) {
  roster r{};
  begin_field(r, 1);
  final_score(r, 1, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
  EXPECT_EQ(final_score(r, 1, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}), 9.0f);
  EXPECT_EQ(final_score(r, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 5.5f);
}

TEST(FinalScore, EachSingerHasTheirOwnExtremes) {
  roster r{};
  begin_field(r, 2);
  EXPECT_EQ(final_score(r, 1, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}), 9.0f);
  EXPECT_EQ(final_score(r, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 5.5f);
}

TEST(FinalScore, AnUnscoredSingerOfANewFieldScoresZero) {
  roster r{};
  begin_field(r, 1);
  final_score(r, 1, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  begin_field(r, 1);
  // The sum is not taken again, so the zero also depends on begin_field clearing the total: a
  // leftover 90 with blank scores would average 11.25.
  fold_extremes(r, 1);
  compute_average(r, 1);
  EXPECT_EQ(r.average[1], 0.0f);
}

struct rank_case {
  const char* what;
  std::vector<float> averages;  // slots 1, 2, 3 ...
  // Expected rank of slots 1, 2, 3 ..., parallel to the averages.
  std::vector<int> ranks;
  std::vector<int> listing;  // slots in listing order
};

TEST(Ranking, EqualAveragesSharePlacesAndSkipTheNext) {
  const rank_case cases[] = {
      {"distinct", {7.0f, 9.0f, 8.0f}, {3, 1, 2}, {2, 3, 1}},
      {"tie for second", {7.5f, 8.0f, 7.5f, 6.0f}, {2, 1, 2, 4}, {2, 1, 3, 4}},
      {"tie for first", {9.0f, 9.0f, 8.5f}, {1, 1, 3}, {1, 2, 3}},
      {"all equal", {5.0f, 5.0f, 5.0f}, {1, 1, 1}, {1, 2, 3}},
      {"negative", {-1.0f, 0.0f, -2.5f}, {2, 1, 3}, {2, 1, 3}},
      {"one singer", {3.0f}, {1}, {1}},
      {"none", {}, {}, {}},
  };
  for (const rank_case& c : cases) {
    roster r{};
    // The empty case gives extent 0: no slot is read or ranked, and both comparisons are between
    // empty vectors.
    int extent = static_cast<int>(c.averages.size());
    for (int s = 1; s <= extent; ++s) r.average[s] = c.averages[s - 1];
    assign_ranks(r, extent);
    std::vector<int> ranks;
    for (int s = 1; s <= extent; ++s) ranks.push_back(r.singers[s].rank);
    EXPECT_EQ(ranks, c.ranks) << c.what;
    int order[slot_count];
    // Reads the ranks assign_ranks has just stored, and fills only the first `extent` entries of
    // `order`.
    order_by_place(r, extent, order);
    EXPECT_EQ(std::vector<int>(order, order + extent), c.listing) << c.what;
  }
}

// The rule exactly as it is stated: 1 + the number of slots with a strictly
// greater average.
std::vector<int> plain_ranks(const roster& r, int extent) {
  std::vector<int> ranks;
  for (int s = 1; s <= extent; ++s) {
    int better = 0;
    for (int t = 1; t <= extent; ++t) {
      // Any comparison with NaN is false, so a NaN slot gets rank 1 and adds nothing to the
      // others' counts. Averages NaN, 1, NaN, -1, 1 give ranks 1, 1, 1, 3, 1.
      if (r.average[t] > r.average[s]) ++better;
    }
    ranks.push_back(1 + better);
  }
  return ranks;
}

std::vector<int> ranks_given(roster& r, int extent) {
  // -7 can never be a rank, so a slot that assign_ranks passed over would show up in the
  // comparison.
  for (int s = 1; s <= extent; ++s) r.singers[s].rank = -7;
  assign_ranks(r, extent);
  std::vector<int> ranks;
  for (int s = 1; s <= extent; ++s) ranks.push_back(r.singers[s].rank);
  return ranks;
}

// Copies the bits instead of converting the number, which lets a test build NaNs with a chosen
// sign and payload.
float float_of_bits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(Ranking, AsThePlainRuleOnEdgesOfTheFloats) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float big = std::numeric_limits<float>::max();
  const float low = std::numeric_limits<float>::lowest();
  const std::vector<float> cases[] = {
      {0.0f, -0.0f, 0.0f, -0.0f},
      {-0.0f, tiny, -tiny, 0.0f},
      {1.0f, std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), 1.0f},
      {big, low, inf, -inf, 0.0f, big, -inf},
      {-1.0f, -2.0f, -1.0f, -0.5f, -3.0f},
      {nan, 1.0f, nan, -1.0f, 1.0f},
      {-nan, inf, -inf, nan},
      {7.125f, 7.125f, 7.25f, -7.125f, -7.25f},
      {2147483648.0f, -2147483648.0f, 2097152.125f, 2097152.0f},
      {float_of_bits(0x7FC00001), float_of_bits(0xFFFFFFFF), 5.0f},
  };
  for (const std::vector<float>& averages : cases) {
    roster r{};
    int extent = static_cast<int>(averages.size());
    for (int s = 1; s <= extent; ++s) r.average[s] = averages[s - 1];
    // The two calls may be evaluated in either order: one writes only ranks, the other reads only
    // averages.
    EXPECT_EQ(ranks_given(r, extent), plain_ranks(r, extent));
  }
}

TEST(Ranking, AsThePlainRuleOnRandomRosters) {
  std::mt19937 random(14);
  for (int trial = 0; trial < 3000; ++trial) {
    roster r{};
    int extent = static_cast<int>(random() % slot_count);
    int kind = trial % 4;
    for (int s = 1; s <= extent; ++s) {
      float& a = r.average[s];
      switch (kind) {
        case 0:  // any bits at all: every sign, exponent, NaN and infinity
          a = float_of_bits(static_cast<std::uint32_t>(random()));
          break;
        case 1:  // few values, many ties, both zeros
          a = static_cast<float>(static_cast<int>(random() % 7) - 3) / 2.0f;
          if (a == 0.0f && random() % 2 == 0) a = -0.0f;
          break;
        case 2:  // what scoring gives: an integer over 8
          a = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(random())) / 8.0);
          break;
        default:  // one value and the few floats next to it
          a = float_of_bits(0x41100000u + static_cast<std::uint32_t>(random() % 5)) *
              (random() % 3 == 0 ? -1.0f : 1.0f);
          break;
      }
    }
    ASSERT_EQ(ranks_given(r, extent), plain_ranks(r, extent)) << "trial " << trial;
  }
}

TEST(Ranking, AFullRosterOfEqualScores) {
  roster r{};
  for (int s = 1; s <= max_singers; ++s) r.average[s] = 1.0f;
  // The one better average sits in the last slot, so it must move ahead of 98 tied singers, who
  // all share place 2.
  r.average[max_singers] = 2.0f;
  assign_ranks(r, max_singers);
  EXPECT_EQ(r.singers[max_singers].rank, 1);
  EXPECT_EQ(r.singers[1].rank, 2);
  int order[slot_count];
  order_by_place(r, max_singers, order);
  EXPECT_EQ(order[0], max_singers);
  EXPECT_EQ(order[1], 1);
  // The listing runs 99, 1, 2 ... 98: the tied slots stay in ascending order behind the winner, so
  // index 98 holds slot 98.
  EXPECT_EQ(order[max_singers - 1], max_singers - 1);
}

}  // namespace
