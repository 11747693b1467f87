#include "dialogue/judge_prompts.h"

#include <cstring>

#include "numbers/number_text.h"

void judge_prompts::set_slot(int slot) {
  const std::string_view before = texts_.judge_before;
  const std::string_view before_slot = texts_.judge_before_slot;
  const std::string_view score = texts_.judge_score;
  char number[number_text_capacity];
  std::size_t digits = static_cast<std::size_t>(write_decimal(number, slot) - number);
  if (digits == digit_count_) {
    // Only the singer's number changes. Slots have one or two digits, so
    // they are stored byte by byte, which is cheaper than a call to copy
    // them.
    for (std::size_t judge = 0; judge < judge_count; ++judge) {
      char* at = text_ + digit_at_[judge];
      if (digits > 2) {
        std::memcpy(at, number, digits);
        continue;
      }
      at[0] = number[0];
      if (digits == 2) at[1] = number[1];
    }
    return;
  }
  std::size_t at = 0;
  for (std::size_t judge = 0; judge < judge_count; ++judge) {
    starts_[judge] = at;
    if (judge == 0) text_[at++] = '\n';  // the first judge's prompt starts a line
    std::memcpy(text_ + at, before.data(), before.size());
    at += before.size();
    at = static_cast<std::size_t>(write_decimal(text_ + at, static_cast<int>(judge) + 1) - text_);
    std::memcpy(text_ + at, before_slot.data(), before_slot.size());
    at += before_slot.size();
    digit_at_[judge] = at;
    std::memcpy(text_ + at, number, digits);
    at += digits;
    std::memcpy(text_ + at, score.data(), score.size());
    at += score.size();
  }
  starts_[judge_count] = at;
  digit_count_ = digits;
}
