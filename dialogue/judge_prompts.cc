#include "dialogue/judge_prompts.h"

#include <cstring>

#include "numbers/number_text.h"
#include "texts/texts.h"

void judge_prompts::set_slot(int slot) {
  static const std::string_view asks[judge_count] = {
      text::judge_1_asks, text::judge_2_asks, text::judge_3_asks, text::judge_4_asks,
      text::judge_5_asks, text::judge_6_asks, text::judge_7_asks, text::judge_8_asks,
      text::judge_9_asks, text::judge_10_asks};
  static const std::string_view score = text::judge_score;
  char number[number_text_capacity];
  std::size_t digits = static_cast<std::size_t>(write_decimal(number, slot) - number);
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
  starts_[judge_count] = at;
  digit_count_ = digits;
}
