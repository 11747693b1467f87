#include "contest/roster.h"

#include <cstring>

void begin_field(roster& r, int count) {
  r.n = count;
  for (int s = 1; s <= count; ++s) {
    for (std::int32_t& score : r.scores[s]) score = 0;
    r.total[s] = 0;
    r.highest[s] = 0;
    r.lowest[s] = 0;
    r.average[s] = 0.0f;
    r.singers[s].rank = 0;
  }
}

bool store_word(char* field, std::size_t width, std::string_view word) {
  if (word.size() >= width) return false;
  // A NUL typed in the word ends the text the field holds; nothing after
  // it is kept.
  word = word.substr(0, word.find('\0'));
  std::memset(field, 0, width);
  std::memcpy(field, word.data(), word.size());
  return true;
}
