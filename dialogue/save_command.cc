#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialogue/commands.h"
#include "dialogue/edition.h"
#include "files/replace_file.h"
#include "rosterfiles/roster_file.h"
#include "rosterfiles/roster_report.h"

namespace {

// Shows the report's lines as saved, each ending in a line feed, in the
// terminal's encoding: the saved bytes themselves where the terminal
// takes GBK as it is, else each line again with the labels from its
// texts and only the names and ids converted.
void show_report(session& s, int extent, std::string_view saved) {
  if (s.out.takes_gbk_as_is()) {
    while (!saved.empty()) {
      std::size_t end = saved.find("\r\n");
      s.out.put(saved.substr(0, end));
      s.out.put("\n");
      saved.remove_prefix(end + 2);
    }
    return;
  }
  for (int slot = 1; slot <= extent; ++slot) {
    put_report_line(
        s.r, slot, s.texts, [&](std::string_view text) { s.out.put(text); },
        [&](std::string_view field) { s.out.put_gb18030(field); },
        [&](std::int32_t rank) { s.out.put_int(rank); });
    s.out.put("\n");
  }
}

// What the save did, for the operator.
void tell(session& s, save_result result) {
  switch (result) {
    case save_result::cannot_open:
      s.out.put(s.texts.cannot_open);
      return;
    case save_result::write_failed:
      s.out.put(s.texts.write_failed);
      return;
    case save_result::in_place_failed:
      s.out.put(s.texts.in_place_failed);
      return;
    case save_result::saved:
      break;
  }
  s.out.put(s.texts.saved);
}

}  // namespace

step save_roster(session& s) {
  // A signal that asks the program to end (Ctrl+C, kill, the terminal
  // closing) acts only once the operator has been told how the save went:
  // a save that happened is never left unsaid. So the message is flushed
  // here, while they are held (an output that takes nothing, a pipe no one
  // reads, keeps them held till it does).
  held_signals held(s.files);
  int extent = roster_extent(s.e, s.r);
  save_result result;
  if (s.e.save == save_kind::roster_file) {
    result = write_roster_file(s.r, extent, s.files, s.e.save_path);
    tell(s, result);
  } else {
    // The report is formatted once, to be saved and shown.
    char report[roster_report_capacity];
    std::size_t size = format_roster_report(s.r, extent, report);
    result = replace_file(s.files, s.e.save_path, report, size);
    tell(s, result);
    if (result == save_result::saved) show_report(s, extent, {report, size});
  }
  if (result == save_result::saved) s.saved = s.r;
  s.out.flush();
  return step::carry_on;
}
