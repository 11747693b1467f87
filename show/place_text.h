// How a saved place is written out: as its number, or as 未排名 (not
// placed) for a singer saved before any ranking.
#ifndef SHOW_PLACE_TEXT_H
#define SHOW_PLACE_TEXT_H

#include <string>

#include "contest/roster.h"

std::string place_text(const singer& one);

#endif  // SHOW_PLACE_TEXT_H
