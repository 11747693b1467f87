// The order a saved roster is shown in.
#ifndef SHOW_PLACE_ORDER_H
#define SHOW_PLACE_ORDER_H

#include <vector>

#include "contest/roster.h"

// Returns the singers by place, best first, with singers of equal place in
// file order. Singers saved before any ranking (place 0) come last, in file
// order.
std::vector<const singer*> in_place_order(const std::vector<singer>& singers);

#endif  // SHOW_PLACE_ORDER_H
