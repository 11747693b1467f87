#include "rosterfiles/roster_reader.h"

#include "rosterfiles/roster_file.h"
#include "rosterfiles/roster_report.h"

namespace {

// Whether the bytes, which begin in the way `start` says, are a report.
bool is_report(std::string_view bytes, report_start start) {
  // An empty file has no NUL either, so it is excluded here and goes to the binary decoder.
  return start != report_start::none ||
         (!bytes.empty() && bytes.find('\0') == std::string_view::npos);
}

}  // namespace

bool looks_like_report(std::string_view bytes) { return is_report(bytes, report_start_of(bytes)); }

roster_reading read_roster(std::string_view bytes, const utf8_converter& utf8) {
  report_start start = report_start_of(bytes);
  if (!is_report(bytes, start)) return decode_roster_file(bytes);
  return read_roster_report(bytes, start == report_start::utf8 ? &utf8 : nullptr);
}
