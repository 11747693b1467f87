#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialogue/commands.h"
#include "dialogue/edition.h"
#include "files/replace_file.h"
#include "rosterfiles/roster_file.h"
#include "rosterfiles/roster_report.h"

namespace {

// Says why the file a save replaced was not kept as its .bak, or returns
// nothing if it was kept.
std::string_view previous_not_kept(const text_table& t, save_result result) {
  switch (result) {
    case save_result::saved_previous_in_the_way:
      return t.previous_in_the_way;
    case save_result::saved_previous_busy:
      return t.previous_busy;
    case save_result::saved_previous_name_too_long:
      return t.previous_name_too_long;
    case save_result::saved_previous_not_made:
      return t.previous_not_made;
    default:
      return {};
  }
}

// Shows the report's lines as saved, each ending in a line feed, in the
// terminal's encoding. Where the terminal takes GBK as it is, the saved
// bytes themselves are shown. Otherwise each line is built again with the
// labels from the terminal's texts, and only the names and ids are
// converted.
void show_report(session& s, int extent, std::string_view saved) {
  if (s.out.takes_gbk_as_is()) {
    // Every line the report holds ends in CR LF.
    while (!saved.empty()) {
      std::size_t end = saved.find("\r\n");
      if (end == std::string_view::npos) end = saved.size();
      s.out.put(saved.substr(0, end));
      s.out.put("\n");
      saved.remove_prefix(end + 2 <= saved.size() ? end + 2 : saved.size());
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

// Tells the operator what the save did.
void tell(session& s, save_result result) {
  switch (result) {
    case save_result::cannot_open:
      s.out.put(s.texts.cannot_open);
      return;
    case save_result::busy:
      s.out.put(s.texts.save_busy);
      return;
    case save_result::write_failed:
      s.out.put(s.texts.write_failed);
      return;
    case save_result::in_place_failed:
      s.out.put(s.texts.in_place_failed);
      return;
    case save_result::saved:
    case save_result::saved_previous_in_the_way:
    case save_result::saved_previous_busy:
    case save_result::saved_previous_name_too_long:
    case save_result::saved_previous_not_made:
      break;
  }
  s.out.put(s.texts.saved);
  if (std::string_view why = previous_not_kept(s.texts, result); !why.empty()) {
    s.out.put(s.texts.previous_not_kept);
    s.out.put(why);
  }
}

}  // namespace

step save_roster(session& s) {
  // A signal that asks the program to end (Ctrl+C, kill, the terminal
  // closing) takes effect only once the operator has been told how the
  // save went, so a save that happened is always reported. The message is
  // therefore flushed here, while signals are held. (An output that takes
  // nothing, such as a pipe no one reads, keeps them held until it does.)
  held_signals held(s.files);
  int extent = roster_extent(s.e, s.r);
  save_result result;
  if (s.e.save == save_kind::roster_file) {
    result = write_roster_file(s.r, extent, s.files, s.e.save_path);
    tell(s, result);
  } else {
    // The report is formatted once, both to be saved and to be shown.
    char report[roster_report_capacity];
    std::size_t size = format_roster_report(s.r, extent, report);
    result = replace_file(s.files, s.e.save_path, report, size);
    tell(s, result);
    if (is_saved(result)) show_report(s, extent, {report, size});
  }
  if (is_saved(result)) s.saved = s.r;
  s.out.flush();
  return step::carry_on;
}
