#include "rosterfiles/roster_report.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "characters/white_space.h"
#include "numbers/integer_text.h"
#include "numbers/number_text.h"
#include "texts/texts.h"

namespace {

// The report's labels as the file holds them: 姓名: (name), 编号: (number)
// and 名次: (place). The last two come after a blank.
constexpr std::string_view name_label = text::report_name;
constexpr std::string_view id_label = text::report_id;
constexpr std::string_view place_label = text::report_place;

// 姓名: in UTF-8, and UTF-8's byte-order mark, with which a report converted
// to UTF-8 begins.
constexpr std::string_view utf8_name_label = utf8_text::report_name;
constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

bool starts_with(std::string_view text, std::string_view prefix) {
  // A text shorter than the prefix gives a shorter substr, which compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

// Takes `prefix` off the front of `text`, if it is there.
bool take(std::string_view& text, std::string_view prefix) {
  if (!starts_with(text, prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Takes the word (with no white space and no NUL) at the front of `text`.
std::string_view take_word(std::string_view& text) {
  // The word may be empty, so an empty name or id can be read back. It is a view into the caller's
  // bytes, not a copy.
  std::size_t size = 0;
  while (size < text.size() && !is_space_byte(text[size]) && text[size] != '\0') ++size;
  std::string_view word = text.substr(0, size);
  text.remove_prefix(size);
  return word;
}

}  // namespace

std::size_t format_roster_report(const roster& r, int extent, char* out) {
  char* at = out;
  auto put = [&at](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  for (int slot = 1; slot <= extent; ++slot) {
    put_report_line(r, slot, gbk_texts, put, put,
                    [&at](std::int32_t rank) { at = write_decimal(at, rank); });
    put("\r\n");
  }
  return static_cast<std::size_t>(at - out);
}

report_start report_start_of(std::string_view bytes) {
  if (starts_with(bytes, name_label)) return report_start::gb18030;
  // The mark is skipped only for the UTF-8 comparison, so a mark before a GB18030 label gives
  // `none`.
  if (starts_with(bytes, utf8_mark)) bytes.remove_prefix(utf8_mark.size());
  return starts_with(bytes, utf8_name_label) ? report_start::utf8 : report_start::none;
}

roster_reading read_roster_report(std::string_view bytes, const utf8_converter* utf8) {
  const roster_format format = roster_format::text_report;
  if (utf8 != nullptr && starts_with(bytes, utf8_mark)) bytes.remove_prefix(utf8_mark.size());
  std::size_t count = 0;
  for (char byte : bytes) count += byte == '\n';
  // The count only sizes the reservation; a last line without a line feed is included, though
  // reading it ends in a fault.
  if (!bytes.empty() && bytes.back() != '\n') ++count;

  roster_reading reading;
  reading.format = format;
  reading.utf8 = utf8 != nullptr;
  reading.singers.reserve(count);
  std::size_t at = 0;
  std::string converted;
  while (!bytes.empty()) {
    ++at;
    // Each line ends in a line feed, with or without a CR before it: CR LF
    // as saved, or LF alone as a Linux editor writes it.
    std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      return faulty_reading(format, roster_fault::line_unended, at);
    }
    // A CR is dropped only right before the line feed: "A\r\n" has its line feed at 2 and gives
    // "A". Testing `end > 0` first keeps a line that is just a line feed from looking at the byte
    // before the view.
    std::string_view line = bytes.substr(0, end > 0 && bytes[end - 1] == '\r' ? end - 1 : end);
    bytes.remove_prefix(end + 1);
    if (utf8 != nullptr) {
      // The string outlives this block because `line`, and the words cut from it, point into it
      // until they are stored below.
      converted.clear();
      switch (utf8->to_gb18030(line, converted)) {
        case utf8_conversion::converted:
          break;
        case utf8_conversion::not_utf8:
          return faulty_reading(format, roster_fault::line_not_utf8, at);
        case utf8_conversion::no_gb18030:
          return faulty_reading(format, roster_fault::line_unconvertible, at);
      }
      line = converted;
    }

    if (!take(line, name_label)) return faulty_reading(format, roster_fault::line_misshapen, at);
    std::string_view name = take_word(line);
    if (!take(line, id_label)) return faulty_reading(format, roster_fault::line_misshapen, at);
    std::string_view id = take_word(line);
    std::int32_t place = 0;
    if (!take(line, place_label) || !parse_printed_integer(line, place)) {
      return faulty_reading(format, roster_fault::line_misshapen, at);
    }
    singer one{};
    // The length is taken after conversion, so the limits of 19 and 11 bytes apply to GB18030
    // text.
    if (!store_word(one.name, name_width, name)) {
      return faulty_reading(format, roster_fault::name_too_long, at);
    }
    if (!store_word(one.id, id_width, id)) {
      return faulty_reading(format, roster_fault::id_too_long, at);
    }
    if (roster_fault f = place_fault(place); f != roster_fault::none) {
      return faulty_reading(format, f, at, place);
    }
    one.rank = place;
    reading.singers.push_back(one);
  }
  return reading;
}
