#include "dialogue/judge_prompts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/gbk.h"

namespace {

std::string expected_prompt(int judge, int slot, bool utf8) {
  std::string prompt = (judge == 1 ? "\n" : "") + std::string("请输入评委") +
                       std::to_string(judge) + "对歌手" + std::to_string(slot) + "的打分";
  return utf8 ? prompt : gbk(prompt);
}

TEST(JudgePrompts, NameTheSingerAfterEveryChangeOfSlot) {
  // One set of prompts moved from slot to slot, as entering the scores
  // does, reads the same as prompts made afresh for each slot. This holds
  // in GBK and in UTF-8 (whose prompts are longer), up to the longest slot
  // number.
  const int others[] = {100, 7, 1000, 99, 5, 12, 123456, 123457, 3, -2147483647 - 1, 2147483647};
  std::vector<int> slots;
  for (int slot = 1; slot <= 99; ++slot) slots.push_back(slot);
  slots.insert(slots.end(), std::begin(others), std::end(others));
  for (bool utf8 : {false, true}) {
    const text_table& texts = utf8 ? utf8_texts : gbk_texts;
    judge_prompts moved(texts);
    for (int slot : slots) {
      moved.set_slot(slot);
      judge_prompts fresh(texts);
      fresh.set_slot(slot);
      ASSERT_EQ(moved.all(), fresh.all()) << slot;
      std::string all;
      for (int judge = 1; judge <= judge_count; ++judge) {
        ASSERT_EQ(moved.prompt(judge), expected_prompt(judge, slot, utf8)) << slot;
        all += expected_prompt(judge, slot, utf8);
      }
      ASSERT_EQ(moved.all(), all) << slot;
    }
  }
}

}  // namespace
