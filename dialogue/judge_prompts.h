// The judges' prompts for one singer, "请输入评委%d对歌手%d的打分" (the
// first one comes after a line feed). They are kept one after another, so
// that when all of a singer's scores are already typed, the prompts can be
// printed in one piece.
#ifndef DIALOGUE_JUDGE_PROMPTS_H
#define DIALOGUE_JUDGE_PROMPTS_H

#include <cstddef>
#include <string_view>

#include "contest/roster.h"
#include "texts/texts.h"

class judge_prompts {
 public:
  explicit judge_prompts(const text_table& texts) : texts_(texts) {}

  // Makes the prompts name singer `slot`.
  void set_slot(int slot);
  // Returns all the prompts, in judge order.
  std::string_view all() const { return {text_, starts_[judge_count]}; }
  // Returns the prompt for judge `judge` (1 to judge_count).
  std::string_view prompt(int judge) const {
    return {text_ + starts_[judge - 1], starts_[judge] - starts_[judge - 1]};
  }

 private:
  const text_table& texts_;
  // Each prompt takes at most 50 bytes: nine Chinese characters of three
  // bytes each in UTF-8, a line feed, the judge's digits and an int's
  // digits.
  static constexpr std::size_t most_prompt_bytes = 64;
  static_assert(judge_count < 1000000, "a judge's number has a few digits");
  char text_[judge_count * most_prompt_bytes];
  std::size_t starts_[judge_count + 1] = {};
  std::size_t digit_at_[judge_count] = {};
  std::size_t digit_count_ = 0;
};

#endif  // DIALOGUE_JUDGE_PROMPTS_H
