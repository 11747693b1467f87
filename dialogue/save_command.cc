#include "dialogue/commands.h"
#include "dialogue/edition.h"
#include "rosterfiles/roster_file.h"
#include "rosterfiles/roster_report.h"

step save_roster(session& s) {
  int extent = roster_extent(s.e, s.r);
  save_result result =
      s.e.save == save_kind::roster_file
          ? write_roster_file(s.r, extent, s.files, s.e.save_path)
          : write_roster_report(s.r, extent, s.files, s.e.save_path);
  switch (result) {
    case save_result::cannot_open:
      s.out.put("不能打开文件\n");
      return step::carry_on;
    case save_result::write_failed:
      s.out.put("写入文件失败\n");
      return step::carry_on;
    case save_result::saved:
      break;
  }
  s.out.put(" 保存成功\n\n\n");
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
