#include "rosterfiles/roster_report.h"

#include <cstring>
#include <string_view>

#include "numbers/number_text.h"
#include "texts/texts.h"

std::size_t format_report_line(const roster& r, int slot, char* out) {
  char* at = out;
  auto put = [&at](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  put_report_line(r, slot, gbk_texts, put, put,
                  [&at](std::int32_t rank) { at = write_decimal(at, rank); });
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
