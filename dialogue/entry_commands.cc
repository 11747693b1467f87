#include "dialogue/answers.h"
#include "dialogue/commands.h"
#include "dialogue/edition.h"
#include "dialogue/judge_prompts.h"
#include "contest/scoring.h"

namespace {

// A refusal names the slot to type again from: the answers typed after
// the refused one on its line are thrown away with it.
const char name_too_long[] = "姓名不能超过19个字节，请从第%d位选手起重新输入";
const char id_too_long[] = "编号不能超过11个字节，请从第%d位选手起重新输入";
const char score_refused[] = "分数无效，请从第%d位选手起重新输入";

// Reads names, then ids, into slots first..last, each list after its
// heading.
bool read_names_and_ids(session& s, int first, int last,
                        const char* name_heading, const char* id_heading) {
  s.out.put(name_heading);
  for (int slot = first; slot <= last; ++slot) {
    if (!read_word(s.in, s.out, s.r.singers[slot].name, name_width,
                   name_too_long, slot)) {
      return false;
    }
  }
  s.out.put(id_heading);
  for (int slot = first; slot <= last; ++slot) {
    if (!read_word(s.in, s.out, s.r.singers[slot].id, id_width,
                   id_too_long, slot)) {
      return false;
    }
  }
  return true;
}

}  // namespace

step enter_singers(session& s) {
  std::int32_t count = 0;
  if (!ask_count(s.in, s.out, "请输入选手的个数（少于100）",
                 max_singers - s.r.m, "选手个数应在0到%d之间", count)) {
    return step::end_of_input;
  }
  begin_field(s.r, count);
  if (!read_names_and_ids(s, 1, count, "请输入选手的姓名\n ",
                          "请输入选手编号\n")) {
    return step::end_of_input;
  }
  return step::carry_on;
}

step enter_scores(session& s) {
  judge_prompts prompts;
  for (int slot = 1; slot <= s.r.n; ++slot) {
    prompts.set_slot(slot);
    std::int32_t* scores = s.r.scores[slot];
    // Ten plain scores already typed: prompt for them all at once. Else
    // judge by judge, each answer asked for again until it is taken.
    if (s.in.take_small_integers(scores, judge_count)) {
      s.out.put(prompts.all());
    } else {
      for (int judge = 1; judge <= judge_count; ++judge) {
        if (!ask_integer(s.in, s.out, prompts.prompt(judge), scores[judge - 1])) {
          return step::end_of_input;
        }
      }
    }
    sum_scores(s.r, slot);
  }
  s.out.put("\n\n\n");
  return step::carry_on;
}

step append_singers(session& s) {
  std::int32_t count = 0;
  if (!ask_count(s.in, s.out, "请输入追加的选手的个数\n ",
                 max_singers - s.r.n, "追加的选手个数应在0到%d之间",
                 count)) {
    return step::end_of_input;
  }
  s.r.m = count;
  int first = s.r.n + 1;
  int last = s.r.n + count;
  if (!read_names_and_ids(s, first, last, "请输入追加的选手姓名\n",
                          "请输入追加的选手编号\n")) {
    return step::end_of_input;
  }
  s.out.put("请输入追加的选手分数\n");
  for (int slot = first; slot <= last; ++slot) {
    if (!read_decimal(s.in, s.out, s.r.average[slot], score_refused, slot)) {
      return step::end_of_input;
    }
  }
  return step::carry_on;
}
