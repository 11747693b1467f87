#include "contest/scoring.h"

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
  r.average[slot] = static_cast<float>(static_cast<double>(middle) / 8.0);
}

void assign_ranks(roster& r, int extent) {
  for (int s = 1; s <= extent; ++s) {
    int better = 0;
    for (int t = 1; t <= extent; ++t) {
      if (r.average[t] > r.average[s]) ++better;
    }
    r.singers[s].rank = 1 + better;
  }
}

void order_by_place(const roster& r, int extent, int order[]) {
  // A counting sort on the rank: stable, so equal ranks keep slot order.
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
