#include "dialogue/judge_prompts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/gbk.h"

namespace {

std::string expected_prompt(int judge, int slot) {
  return gbk((judge == 1 ? "\n" : "") + std::string("请输入评委") + std::to_string(judge) +
             "对歌手" + std::to_string(slot) + "的打分");
}

TEST(JudgePrompts, NameTheSingerAfterEveryChangeOfSlot) {
  // One set of prompts moved from slot to slot, as entering the scores
  // does, reads as prompts made afresh for each slot.
  judge_prompts moved;
  const int others[] = {100, 7, 1000, 99, 5, 12, 123456, 123457, 3};
  std::vector<int> slots;
  for (int slot = 1; slot <= 99; ++slot) slots.push_back(slot);
  slots.insert(slots.end(), std::begin(others), std::end(others));
  for (int slot : slots) {
    moved.set_slot(slot);
    judge_prompts fresh;
    fresh.set_slot(slot);
    ASSERT_EQ(moved.all(), fresh.all()) << slot;
    std::string all;
    for (int judge = 1; judge <= judge_count; ++judge) {
      ASSERT_EQ(moved.prompt(judge), expected_prompt(judge, slot)) << slot;
      all += expected_prompt(judge, slot);
    }
    ASSERT_EQ(moved.all(), all) << slot;
  }
}

}  // namespace
