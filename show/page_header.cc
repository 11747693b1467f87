#include "show/page_header.h"

#include <vector>

namespace {

constexpr std::string_view centred = "&C";
constexpr std::string_view cut_mark = "…";

// Returns how many bytes the UTF-8 character that starts with `byte` has.
std::size_t character_length(unsigned char byte) {
  if (byte < 0x80) return 1;
  if (byte < 0xE0) return 2;
  if (byte < 0xF0) return 3;
  return 4;
}

// libxlsxwriter takes &G (and &[Picture], which it turns into &G) as the
// place of a picture, and refuses a header that has no picture (version
// 1.1.4 then frees the header twice). It does so even where the & before
// the G is the second of a plain &&. An empty change of font style between
// them keeps the G a letter and shows nothing.
constexpr std::string_view no_change = "&\"-,Regular\"";

}  // namespace

std::string page_header(std::string_view name) {
  // Each character of the name as the header writes it, together with its
  // length in UTF-16 code units.
  std::vector<std::string> written;
  std::vector<std::size_t> units;
  for (std::size_t at = 0; at < name.size();) {
    std::size_t length = character_length(static_cast<unsigned char>(name[at]));
    if (length > name.size() - at) length = name.size() - at;
    std::string_view character = name.substr(at, length);
    at += length;
    if (character == "&") {
      std::string escaped = "&&";
      if (at < name.size() && (name[at] == 'G' || name[at] == '[')) escaped += no_change;
      units.push_back(escaped.size());
      written.push_back(std::move(escaped));
    } else {
      units.push_back(length == 4 ? 2 : 1);
      written.emplace_back(character);
    }
  }
  std::size_t total = centred.size();
  for (std::size_t u : units) total += u;
  std::size_t first = 0;  // the first character kept
  std::string header(centred);
  if (total > page_header_limit) {
    // Keep characters from the end, as many as fit after the mark.
    std::size_t room = page_header_limit - centred.size() - 1;
    first = written.size();
    while (first > 0 && units[first - 1] <= room) {
      room -= units[first - 1];
      --first;
    }
    header += cut_mark;
  }
  for (std::size_t i = first; i < written.size(); ++i) header += written[i];
  return header;
}
