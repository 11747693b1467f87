/*
 * Builds the result that both format readers return on a fault, and holds the rule for places that
 * they share.
 */
#include "rosterfiles/roster_reading.h"

roster_reading faulty_reading(roster_format format, roster_fault fault, std::size_t at,
                              long long value) {
  roster_reading reading;
  reading.format = format;
  reading.fault = fault;
  reading.at = at;
  reading.value = value;
  return reading;
}

roster_fault place_fault(long long place) {
  if (place < 0) return roster_fault::place_negative;
  // 99 itself passes; 100 is the first place refused.
  if (place > max_singers) return roster_fault::place_beyond_roster;
  return roster_fault::none;
}
