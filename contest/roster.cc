#include "contest/roster.h"

#include <cstring>

namespace {

// Copies `count` slots, starting at slot `from`, to the slots starting at
// `to`, in every table. The two ranges may overlap.
void copy_slots(roster& r, int from, int to, int count) {
  auto move = [&](auto& table) {
    std::memmove(&table[to], &table[from], sizeof table[0] * static_cast<std::size_t>(count));
  };
  move(r.singers);
  move(r.scores);
  move(r.total);
  move(r.highest);
  move(r.lowest);
  move(r.average);
}

}  // namespace

void begin_field(roster& r, int count) {
  // The appended batch follows the field, so it moves as a whole to the
  // slots after the new field.
  bool fits =
      r.n >= 0 && r.m >= 0 && r.n + r.m <= max_singers && count >= 0 && count + r.m <= max_singers;
  if (r.m > 0 && count != r.n && fits) copy_slots(r, r.n + 1, count + 1, r.m);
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

void begin_batch(roster& r, int count) {
  r.m = count;
  if (r.n < 0 || r.n > max_singers || count < 0) return;
  int last = count <= max_singers - r.n ? r.n + count : max_singers;
  for (int s = r.n + 1; s <= last; ++s) r.singers[s].rank = 0;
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
