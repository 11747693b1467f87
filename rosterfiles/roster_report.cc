#include "rosterfiles/roster_report.h"

#include <cstring>
#include <string_view>

#include "numbers/number_text.h"
#include "texts/texts.h"

namespace {

char* put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

std::size_t format_report_line(const roster& r, int slot, char* out) {
  // "姓名:%s 编号:%s 名次:%d"
  const singer& one = r.singers[slot];
  char* at = put(out, text::report_name);
  at = put(at, field_text(one.name, name_width));
  at = put(at, text::report_id);
  at = put(at, field_text(one.id, id_width));
  at = put(at, text::report_place);
  at = write_decimal(at, one.rank);
  return static_cast<std::size_t>(at - out);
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
