/*
 * Sorts pointers, not copies, so the result is valid only while the caller's vector lives
 * unchanged.
 */
#include "show/place_order.h"

#include <algorithm>
#include <cstdint>

std::vector<const singer*> in_place_order(const std::vector<singer>& singers) {
  std::vector<const singer*> order;
  order.reserve(singers.size());
  for (const singer& one : singers) order.push_back(&one);
  // Place 0 sorts after every real place.
  auto key = [](const singer* one) {
    // Place 0 becomes 2147483648, summed in long long because an int would overflow.
    return one->rank == 0 ? static_cast<long long>(INT32_MAX) + 1 : one->rank;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](const singer* a, const singer* b) { return key(a) < key(b); });
  return order;
}
