/*
 * Lays the ten prompts end to end in one buffer and, when the slot changes, overwrites just the
 * singer's number if the layout still fits. The recorded offsets serve both that shortcut and the
 * views that all() and prompt() return, so those views show the new number after the next
 * set_slot.
 */
#include "dialogue/judge_prompts.h"

#include <cstring>

#include "numbers/number_text.h"

void judge_prompts::set_slot(int slot) {
  const std::string_view asks[judge_count] = {
      texts_.judge_1_asks, texts_.judge_2_asks, texts_.judge_3_asks, texts_.judge_4_asks,
      texts_.judge_5_asks, texts_.judge_6_asks, texts_.judge_7_asks, texts_.judge_8_asks,
      texts_.judge_9_asks, texts_.judge_10_asks};
  const std::string_view score = texts_.judge_score;
  char number[number_text_capacity];
  std::size_t digits = static_cast<std::size_t>(write_decimal(number, slot) - number);
  // Slot 8 to 9 keeps the layout; 9 to 10 shifts each later prompt, so all are rebuilt. The
  // initial count of 0 matches no number, which makes the first call build.
  if (digits == digit_count_) {
    // Only the singer's number changes. Slots have one or two digits:
    // those are stored byte by byte, cheaper than a call to copy them.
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
    std::memcpy(text_ + at, asks[judge].data(), asks[judge].size());
    at += asks[judge].size();
    digit_at_[judge] = at;
    std::memcpy(text_ + at, number, digits);
    at += digits;
    std::memcpy(text_ + at, score.data(), score.size());
    at += score.size();
  }
  // The extra entry gives all() its length and prompt(10) its end.
  starts_[judge_count] = at;
  digit_count_ = digits;
}
