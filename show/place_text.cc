#include "show/place_text.h"

std::string place_text(const singer& one) {
  return one.rank == 0 ? "未排名" : std::to_string(one.rank);
}
