// The competition's rules: a singer's final score is the mean of the eight
// scores that are left once one highest and one lowest score are dropped.
// Singers are placed by final score, and equal scores share a place.
#ifndef CONTEST_SCORING_H
#define CONTEST_SCORING_H

#include "contest/roster.h"

// Sets the slot's total to the sum of its current ten scores. Scoring a
// singer again replaces the earlier round; the sum is taken in 64 bits, so
// it cannot wrap.
void sum_scores(roster& r, int slot);

// Sets the slot's highest and lowest from its current ten scores.
void fold_extremes(roster& r, int slot);

// Sets average = (total - highest - lowest) / 8, computed in double
// precision and rounded to a float.
void compute_average(roster& r, int slot);

// Sets the rank of each slot in 1..extent to 1 + the number of slots in
// 1..extent with a strictly greater average. Ties share a place, and the
// places after a tie are skipped (9, 9, 8.5 are placed 1, 1, 3). Averages
// compare as floats: 0.0 and -0.0 are equal, and a NaN is neither greater
// nor less than any average, so it is placed first and counts against no
// one. The function sorts rather than comparing every pair.
void assign_ranks(roster& r, int extent);

// Fills order[0..extent) with slots 1..extent sorted by rank, with slots of
// equal rank in ascending slot order. This is the listing by place. It
// expects the ranks that assign_ranks has just given, each within
// 1..extent.
void order_by_place(const roster& r, int extent, int order[]);

#endif  // CONTEST_SCORING_H
