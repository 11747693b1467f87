/*
 * Runs the three dialogue commands that fill the roster. One enters the main field into slots 1 to
 * r.n, one asks every judge's mark for those slots, and one puts a batch into the slots after r.n,
 * with an average typed in place of marks. Both commands that name singers share one reader for
 * names and ids. When a read reports failure the command returns end_of_input at once, and what
 * was stored by then stays in the roster.
 */
#include <cstring>
#include <string_view>

#include "console/answers.h"
#include "console/commands.h"
#include "console/edition.h"
#include "console/number_text.h"
#include "contest/scoring.h"

namespace {

const char name_too_long[] = "姓名不能超过19个字节，请重新输入\n";
const char id_too_long[] = "编号不能超过11个字节，请重新输入\n";

// Reads names, then ids, into slots first..last, each list after its
// heading.
bool read_names_and_ids(session& s, int first, int last,
                        const char* name_heading, const char* id_heading) {
  s.out.put(name_heading);
  for (int slot = first; slot <= last; ++slot) {
    if (!read_word(s.in, s.out, s.r.singers[slot].name, name_width,
                   name_too_long)) {
      return false;
    }
  }
  s.out.put(id_heading);
  for (int slot = first; slot <= last; ++slot) {
    if (!read_word(s.in, s.out, s.r.singers[slot].id, id_width,
                   id_too_long)) {
      return false;
    }
  }
  return true;
}

constexpr std::size_t judge_prompt_capacity = 96;

// "请输入评委%d对歌手%d的打分", after a line feed for the first judge;
// `slot` is the singer's number, written.
std::string_view judge_prompt(char* text, int judge, std::string_view slot) {
  static const std::string_view asks[judge_count] = {
      "\n请输入评委1对歌手", "请输入评委2对歌手", "请输入评委3对歌手", "请输入评委4对歌手",
      "请输入评委5对歌手", "请输入评委6对歌手", "请输入评委7对歌手", "请输入评委8对歌手",
      "请输入评委9对歌手", "请输入评委10对歌手"};
  static const char score[] = "的打分";
  std::string_view ask = asks[judge - 1];
  std::memcpy(text, ask.data(), ask.size());
  char* at = text + ask.size();
  std::memcpy(at, slot.data(), slot.size());
  at += slot.size();
  // sizeof counts the closing NUL, which is left off because the returned view carries its length.
  std::memcpy(at, score, sizeof score - 1);
  at += sizeof score - 1;
  // The view points into the caller's `text`, so it holds only until the next prompt is built
  // there.
  return {text, static_cast<std::size_t>(at - text)};
}

}  // namespace

step enter_singers(session& s) {
  std::int32_t count = 0;
  if (!ask_count(s.in, s.out, "请输入选手的个数（少于100）",
                 max_singers - s.r.m, "选手个数应在0到%d之间", count)) {
    return step::end_of_input;
  }
  // This must come before any name is read, because it moves an appended batch out of the way:
  // with 3 singers, a batch of 2 and a new count of 5, slots 4 and 5 go to 6 and 7 before names
  // are written over them.
  begin_field(s.r, count);
  if (!read_names_and_ids(s, 1, count, "请输入选手的姓名\n ",
                          "请输入选手编号\n")) {
    return step::end_of_input;
  }
  return step::carry_on;
}

step enter_scores(session& s) {
  char prompt[judge_prompt_capacity];
  for (int slot = 1; slot <= s.r.n; ++slot) {
    char number[number_text_capacity];
    std::string_view slot_text(number, static_cast<std::size_t>(write_decimal(number, slot) - number));
    for (int judge = 1; judge <= judge_count; ++judge) {
      if (!ask_integer(s.in, s.out, judge_prompt(prompt, judge, slot_text),
                       s.r.scores[slot][judge - 1])) {
        return step::end_of_input;
      }
    }
    // Summed only once all the marks are in.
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
  // r.n itself stays as it is: with r.n 5 and count 2, slots 6 and 7 are filled, and another
  // append starts at slot 6 again.
  int first = s.r.n + 1;
  int last = s.r.n + count;
  if (!read_names_and_ids(s, first, last, "请输入追加的选手姓名\n",
                          "请输入追加的选手编号\n")) {
    return step::end_of_input;
  }
  s.out.put("请输入追加的选手分数\n");
  for (int slot = first; slot <= last; ++slot) {
    // The typed number is the average itself; rank_singers computes averages only up to r.n, so it
    // is not overwritten there.
    if (!read_decimal(s.in, s.out, s.r.average[slot])) {
      return step::end_of_input;
    }
  }
  return step::carry_on;
}
