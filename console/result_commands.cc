/*
 * Ranks the singers and answers queries by name. rank_singers works out averages for slots 1 to
 * r.n, then gives out places over the slots roster_extent covers and prints them in order.
 * query_singer shows the average and rank as stored, without computing them again.
 */
#include "console/commands.h"
#include "console/edition.h"
#include "contest/scoring.h"

step rank_singers(session& s) {
  roster& r = s.r;
  for (int slot = 1; slot <= r.n; ++slot) fold_extremes(r, slot);
  for (int slot = 1; slot <= r.n; ++slot) {
    compute_average(r, slot);
    s.out.print("第%d个选手的平均的分是%15.2f\n", slot,
                static_cast<double>(r.average[slot]));
  }
  s.out.put("\n\n\n");

  int extent = roster_extent(s.e, r);
  assign_ranks(r, extent);
  int order[slot_count];
  order_by_place(r, extent, order);
  // One group per place 1..extent, each closed by three line feeds; a place
  // skipped after a tie gives an empty group.
  int next = 0;
  for (int place = 1; place <= extent; ++place) {
    // `next` only moves forward, so `order` must run by rising rank: ranks 1, 1, 3 print two
    // singers, then none, then one.
    for (; next < extent && r.singers[order[next]].rank == place; ++next) {
      int slot = order[next];
      s.out.print("%s是第%d 得分为%15.2f\n", r.singers[slot].name, place,
                  static_cast<double>(r.average[slot]));
    }
    s.out.put("\n\n\n");
  }
  return step::carry_on;
}

step query_singer(session& s) {
  s.out.put("请输入你要查询的选手的姓名\n");
  char sought[name_width];
  std::size_t length = s.in.read_token(sought, sizeof sought);
  if (length == 0) return step::end_of_input;
  // A name too long to be stored matches nothing.
  if (length >= name_width) return step::carry_on;

  // read_token reports the full length even when it stored less, so this view must come after the
  // length check.
  std::string_view name(sought, length);
  const roster& r = s.r;
  int extent = roster_extent(s.e, r);
  for (int slot = 1; slot <= extent; ++slot) {
    const singer& one = r.singers[slot];
    // Singers who share a name are each shown; no match prints nothing.
    if (field_text(one.name, name_width) != name) continue;
    s.out.print(s.e.query_score_line, static_cast<double>(r.average[slot]));
    s.out.print("这位选手的编号是%s\n", one.id);
    s.out.print("这位选手的名次是%d\n", static_cast<int>(one.rank));
  }
  return step::carry_on;
}
