#include <cstring>

#include "contest/scoring.h"
#include "dialogue/answers.h"
#include "dialogue/commands.h"
#include "dialogue/edition.h"

step rank_singers(session& s) {
  roster& r = s.r;
  for (int slot = 1; slot <= r.n; ++slot) fold_extremes(r, slot);
  for (int slot = 1; slot <= r.n; ++slot) {
    compute_average(r, slot);
    // "第%d个选手的平均的分是%15.2f\n"
    s.out.put(s.texts.average_before_slot);
    s.out.put_int(slot);
    s.out.put(s.texts.average_after_slot);
    s.out.put_fixed(r.average[slot], 15, 2);
    s.out.put("\n");
  }
  s.out.put("\n\n\n");

  int extent = roster_extent(s.e, r);
  assign_ranks(r, extent);
  int order[slot_count];
  order_by_place(r, extent, order);
  // There is one group per place 1..extent, each closed by three line
  // feeds. A place skipped after a tie gives an empty group.
  int next = 0;
  for (int place = 1; place <= extent; ++place) {
    for (; next < extent && r.singers[order[next]].rank == place; ++next) {
      int slot = order[next];
      // "%s是第%d 得分为%15.2f\n"
      s.out.put_gb18030(field_text(r.singers[slot].name, name_width));
      s.out.put(s.texts.place_after_name);
      s.out.put_int(place);
      s.out.put(s.texts.place_after_place);
      s.out.put_fixed(r.average[slot], 15, 2);
      s.out.put("\n");
    }
    s.out.put("\n\n\n");
  }
  return step::carry_on;
}

step query_singer(session& s) {
  s.out.put(s.texts.query_prompt);
  char sought[name_width];
  std::size_t length = s.in.read_token(sought, sizeof sought);
  if (length == 0) return step::end_of_input;
  drop_rest_of_line(s.in, s.out);
  // A name too long to be stored cannot match any singer.
  if (length >= name_width) return step::carry_on;

  const roster& r = s.r;
  int extent = roster_extent(s.e, r);
  for (int slot = 1; slot <= extent; ++slot) {
    // If the same bytes are followed by the NUL, the stored name is the
    // one sought.
    const singer& one = r.singers[slot];
    if (one.name[0] != sought[0] || one.name[length] != '\0' ||
        std::memcmp(one.name, sought, length) != 0) {
      continue;
    }
    s.out.put(s.texts.query_score);
    s.out.put_fixed(r.average[slot], s.e.query_score.width, s.e.query_score.decimals);
    s.out.put(s.texts.query_id);
    s.out.put_gb18030(field_text(one.id, id_width));
    s.out.put(s.texts.query_place);
    s.out.put_int(one.rank);
    s.out.put("\n");
  }
  return step::carry_on;
}
