#include "rosterfiles/roster_report.h"

#include <cstdio>

std::size_t format_report_line(const roster& r, int slot, char* out) {
  const singer& one = r.singers[slot];
  int size = std::snprintf(out, report_line_capacity, "姓名:%s 编号:%s 名次:%d",
                           one.name, one.id, static_cast<int>(one.rank));
  return size < 0 ? 0 : static_cast<std::size_t>(size);
}

save_result write_roster_report(const roster& r, int extent,
                                file_system& files, const char* path) {
  char bytes[report_line_capacity * max_singers];
  std::size_t size = 0;
  for (int slot = 1; slot <= extent; ++slot) {
    size += format_report_line(r, slot, bytes + size);
    bytes[size++] = '\r';
    bytes[size++] = '\n';
  }
  return replace_file(files, path, bytes, size);
}
