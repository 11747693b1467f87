#include "rosterfiles/roster_reader.h"

#include "rosterfiles/roster_file.h"
#include "rosterfiles/roster_report.h"

bool looks_like_report(std::string_view bytes) {
  return report_start_of(bytes) != report_start::none ||
         (!bytes.empty() && bytes.find('\0') == std::string_view::npos);
}

roster_reading read_roster(std::string_view bytes, const utf8_converter& utf8) {
  if (!looks_like_report(bytes)) return decode_roster_file(bytes);
  return read_roster_report(bytes, report_start_of(bytes) == report_start::utf8 ? &utf8 : nullptr);
}
