#include "dialogue/commands.h"
#include "dialogue/edition.h"
#include "rosterfiles/roster_file.h"
#include "rosterfiles/roster_report.h"
#include "texts/texts.h"

step save_roster(session& s) {
  int extent = roster_extent(s.e, s.r);
  save_result result =
      s.e.save == save_kind::roster_file
          ? write_roster_file(s.r, extent, s.files, s.e.save_path)
          : write_roster_report(s.r, extent, s.files, s.e.save_path);
  switch (result) {
    case save_result::cannot_open:
      s.out.put(text::cannot_open);
      return step::carry_on;
    case save_result::write_failed:
      s.out.put(text::write_failed);
      return step::carry_on;
    case save_result::in_place_failed:
      s.out.put(text::in_place_failed);
      return step::carry_on;
    case save_result::saved:
      break;
  }
  s.out.put(text::saved);
  if (s.e.save == save_kind::roster_report) {
    // The report's lines are shown as saved.
    for (int slot = 1; slot <= extent; ++slot) {
      char line[report_line_capacity];
      std::size_t size = format_report_line(s.r, slot, line);
      s.out.put({line, size});
      s.out.put("\n");
    }
  }
  return step::carry_on;
}
