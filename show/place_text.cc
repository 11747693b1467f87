/*
 * Turns rank 0 into words and other ranks into decimal digits.
 */
#include "show/place_text.h"

#include "texts/texts.h"

std::string place_text(const singer& one) {
  return one.rank == 0 ? text::show_unranked : std::to_string(one.rank);
}
