#include "contest/scoring.h"
#include "dialogue/answers.h"
#include "dialogue/commands.h"
#include "dialogue/edition.h"
#include "dialogue/judge_prompts.h"

namespace {

// Reads names, then ids, into slots first..last, with each list after its
// heading. A refusal names the slot to type again from, because the
// answers typed after the refused one are thrown away with it.
bool read_names_and_ids(session& s, int first, int last, std::string_view name_heading,
                        std::string_view id_heading) {
  s.out.put(name_heading);
  for (int slot = first; slot <= last; ++slot) {
    if (!read_word(s.in, s.out, s.r.singers[slot].name, name_width,
                   {s.texts.name_too_long.data(), s.texts.name_invalid.data()}, slot)) {
      return false;
    }
  }
  s.out.put(id_heading);
  for (int slot = first; slot <= last; ++slot) {
    if (!read_word(s.in, s.out, s.r.singers[slot].id, id_width,
                   {s.texts.id_too_long.data(), s.texts.id_invalid.data()}, slot)) {
      return false;
    }
  }
  return true;
}

}  // namespace

step enter_singers(session& s) {
  std::int32_t count = 0;
  if (!ask_count(s.in, s.out, s.texts.count_prompt, max_singers - s.r.m,
                 s.texts.count_out_of_range.data(), count)) {
    return step::end_of_input;
  }
  begin_field(s.r, count);
  if (!read_names_and_ids(s, 1, count, s.texts.names_prompt, s.texts.ids_prompt)) {
    return step::end_of_input;
  }
  drop_rest_of_line(s.in, s.out);
  return step::carry_on;
}

step enter_scores(session& s) {
  judge_prompts prompts(s.texts);
  for (int slot = 1; slot <= s.r.n; ++slot) {
    prompts.set_slot(slot);
    std::int32_t* scores = s.r.scores[slot];
    // If ten plain scores are already typed, prompt for them all at once.
    // Otherwise go judge by judge, asking again for each answer until it
    // is taken.
    static_assert(judge_count <= input::most_small_integers, "a singer's scores are taken at once");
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
    // A singer's ten scores end their line. On a terminal, whatever
    // follows them on that line is not taken as the next singer's scores.
    drop_rest_of_line(s.in, s.out);
  }
  s.out.put("\n\n\n");
  return step::carry_on;
}

step append_singers(session& s) {
  std::int32_t count = 0;
  if (!ask_count(s.in, s.out, s.texts.append_count_prompt, max_singers - s.r.n,
                 s.texts.append_count_out_of_range.data(), count)) {
    return step::end_of_input;
  }
  begin_batch(s.r, count);
  int first = s.r.n + 1;
  int last = s.r.n + count;
  if (!read_names_and_ids(s, first, last, s.texts.append_names_prompt, s.texts.append_ids_prompt)) {
    return step::end_of_input;
  }
  s.out.put(s.texts.append_scores_prompt);
  for (int slot = first; slot <= last; ++slot) {
    if (!read_decimal(s.in, s.out, s.r.average[slot], s.texts.score_refused.data(), slot)) {
      return step::end_of_input;
    }
  }
  drop_rest_of_line(s.in, s.out);
  return step::carry_on;
}
