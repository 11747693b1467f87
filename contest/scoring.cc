#include "contest/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

void sum_scores(roster& r, int slot) {
  std::int64_t sum = 0;
  for (std::int32_t score : r.scores[slot]) sum += score;
  r.total[slot] = sum;
}

void fold_extremes(roster& r, int slot) {
  const std::int32_t* scores = r.scores[slot];
  std::int32_t highest = scores[0];
  std::int32_t lowest = scores[0];
  for (int k = 1; k < judge_count; ++k) {
    if (scores[k] > highest) highest = scores[k];
    if (scores[k] < lowest) lowest = scores[k];
  }
  r.highest[slot] = highest;
  r.lowest[slot] = lowest;
}

void compute_average(roster& r, int slot) {
  std::int64_t middle = r.total[slot] - r.highest[slot] - r.lowest[slot];
  r.average[slot] = static_cast<float>(static_cast<double>(middle) / (judge_count - 2));
}

namespace {

// Returns a key for an average, such that the keys sort as the averages
// compare: a greater average has a smaller key, and equal averages
// (including 0.0 and -0.0) have equal keys. It is not meant for NaN, which
// compares with nothing.
std::uint32_t descending_key(float average) {
  if (average == 0.0f) average = 0.0f;  // -0.0 becomes 0.0
  std::uint32_t bits;
  std::memcpy(&bits, &average, sizeof bits);
  // By their bits, negative floats order backwards, so all their bits are
  // flipped. Positive floats get the top bit set, which puts them above
  // every negative one.
  std::uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  return ~ascending;
}

}  // namespace

void assign_ranks(roster& r, int extent) {
  // Once the singers are sorted by key, those with a strictly greater
  // average than a given singer are exactly those before the first singer
  // with an equal average.
  std::uint64_t sorted[slot_count];
  int count = 0;
  for (int s = 1; s <= extent; ++s) {
    if (std::isnan(r.average[s])) {
      r.singers[s].rank = 1;  // nothing is greater or less than NaN
      continue;
    }
    sorted[count++] =
        std::uint64_t{descending_key(r.average[s])} << 32 | static_cast<std::uint32_t>(s);
  }
  std::sort(sorted, sorted + count);
  int place = 1;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (sorted[i] >> 32) != (sorted[i - 1] >> 32)) place = i + 1;
    r.singers[sorted[i] & 0xFFFFFFFFu].rank = place;
  }
}

void order_by_place(const roster& r, int extent, int order[]) {
  // A counting sort on the rank. It is stable, so equal ranks keep their
  // slot order.
  int starts[slot_count + 1] = {};
  for (int s = 1; s <= extent; ++s) ++starts[r.singers[s].rank];
  int next = 0;
  for (int place = 1; place <= extent; ++place) {
    int count = starts[place];
    starts[place] = next;
    next += count;
  }
  for (int s = 1; s <= extent; ++s) order[starts[r.singers[s].rank]++] = s;
}
