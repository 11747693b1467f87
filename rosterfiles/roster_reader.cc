#include "rosterfiles/roster_reader.h"

#include <cstdint>
#include <cstring>

#include "characters/white_space.h"
#include "numbers/integer_text.h"
#include "rosterfiles/roster_file.h"
#include "texts/texts.h"

namespace {

// The report's labels as the file holds them: 姓名: (name), 编号: (number)
// and 名次: (place), the last two after a blank.
constexpr std::string_view name_label = text::report_name;
constexpr std::string_view id_label = text::report_id;
constexpr std::string_view place_label = text::report_place;

// 姓名: in UTF-8, and UTF-8's byte-order mark, as a report converted to
// UTF-8 begins.
constexpr std::string_view utf8_name_label = "\xE5\xA7\x93\xE5\x90\x8D:";
constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Whether a report begins so, after its byte-order mark if any.
bool is_utf8_report(std::string_view bytes) {
  if (starts_with(bytes, utf8_mark)) bytes.remove_prefix(utf8_mark.size());
  return starts_with(bytes, utf8_name_label);
}

// Whether `text` holds the white space that ends a typed answer, which no
// saved name or id can hold.
bool has_space(std::string_view text) {
  for (char byte : text) {
    if (is_space_byte(byte)) return true;
  }
  return false;
}

roster_reading fault_at(roster_format format, roster_fault fault, std::size_t at,
                        long long value = 0) {
  roster_reading reading;
  reading.format = format;
  reading.fault = fault;
  reading.at = at;
  reading.value = value;
  return reading;
}

// The place must be one a ranking gives, or 0 (saved before the first
// ranking). It may exceed the file's own count: a save writes the places of
// the last ranking, which a larger field may have given before fewer
// singers were appended.
roster_fault place_fault(long long place) {
  if (place < 0) return roster_fault::place_negative;
  if (place > max_singers) return roster_fault::place_beyond_roster;
  return roster_fault::none;
}

roster_reading read_binary(std::string_view bytes) {
  const roster_format format = roster_format::binary_file;
  if (bytes.size() % record_size != 0) {
    return fault_at(format, roster_fault::size_not_whole_records, 0,
                    static_cast<long long>(bytes.size()));
  }
  std::size_t count = bytes.size() / record_size;
  roster_reading reading;
  reading.format = format;
  reading.singers.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = bytes.data() + i * record_size;
    std::size_t at = i + 1;
    singer one;
    std::memcpy(one.name, record + 4, name_width);
    std::memcpy(one.id, record + 4 + name_width, id_width);
    if (std::memchr(one.name, '\0', name_width) == nullptr) {
      return fault_at(format, roster_fault::name_without_nul, at);
    }
    if (std::memchr(one.id, '\0', id_width) == nullptr) {
      return fault_at(format, roster_fault::id_without_nul, at);
    }
    if (has_space(field_text(one.name, name_width))) {
      return fault_at(format, roster_fault::name_with_space, at);
    }
    if (has_space(field_text(one.id, id_width))) {
      return fault_at(format, roster_fault::id_with_space, at);
    }
    std::uint32_t bits = 0;
    for (int byte = 3; byte >= 0; --byte) {
      bits = (bits << 8) | static_cast<unsigned char>(record[byte]);
    }
    one.rank = static_cast<std::int32_t>(bits);
    if (roster_fault f = place_fault(one.rank); f != roster_fault::none) {
      return fault_at(format, f, at, one.rank);
    }
    reading.singers.push_back(one);
  }
  return reading;
}

// Takes `prefix` off the front of `text`, if it is there.
bool take(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Takes the word (no white space, no NUL) at the front of `text`.
std::string_view take_word(std::string_view& text) {
  std::size_t size = 0;
  while (size < text.size() && !is_space_byte(text[size]) && text[size] != '\0') ++size;
  std::string_view word = text.substr(0, size);
  text.remove_prefix(size);
  return word;
}

// Reads a report; one in UTF-8 (`utf8` not null) is converted line by line,
// so that a line that is not UTF-8 is named.
roster_reading read_report(std::string_view bytes, const utf8_converter* utf8) {
  const roster_format format = roster_format::text_report;
  if (utf8 != nullptr && starts_with(bytes, utf8_mark)) bytes.remove_prefix(utf8_mark.size());
  std::size_t count = 0;
  for (char byte : bytes) count += byte == '\n';
  if (!bytes.empty() && bytes.back() != '\n') ++count;

  roster_reading reading;
  reading.format = format;
  reading.utf8 = utf8 != nullptr;
  reading.singers.reserve(count);
  std::size_t at = 0;
  std::string converted;
  while (!bytes.empty()) {
    ++at;
    // Each line ends in a line feed, after a CR or not: CR LF as saved,
    // LF alone as a Linux editor writes it.
    std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return fault_at(format, roster_fault::line_unended, at);
    std::string_view line = bytes.substr(0, end > 0 && bytes[end - 1] == '\r' ? end - 1 : end);
    bytes.remove_prefix(end + 1);
    if (utf8 != nullptr) {
      converted.clear();
      switch (utf8->to_gb18030(line, converted)) {
        case utf8_conversion::converted:
          break;
        case utf8_conversion::not_utf8:
          return fault_at(format, roster_fault::line_not_utf8, at);
        case utf8_conversion::no_gb18030:
          return fault_at(format, roster_fault::line_unconvertible, at);
      }
      line = converted;
    }

    if (!take(line, name_label)) return fault_at(format, roster_fault::line_misshapen, at);
    std::string_view name = take_word(line);
    if (!take(line, id_label)) return fault_at(format, roster_fault::line_misshapen, at);
    std::string_view id = take_word(line);
    std::int32_t place = 0;
    if (!take(line, place_label) || !parse_printed_integer(line, place)) {
      return fault_at(format, roster_fault::line_misshapen, at);
    }
    singer one{};
    if (!store_word(one.name, name_width, name)) {
      return fault_at(format, roster_fault::name_too_long, at);
    }
    if (!store_word(one.id, id_width, id)) {
      return fault_at(format, roster_fault::id_too_long, at);
    }
    if (roster_fault f = place_fault(place); f != roster_fault::none) {
      return fault_at(format, f, at, place);
    }
    one.rank = place;
    reading.singers.push_back(one);
  }
  return reading;
}

}  // namespace

bool looks_like_report(std::string_view bytes) {
  return starts_with(bytes, name_label) || is_utf8_report(bytes) ||
         (!bytes.empty() && bytes.find('\0') == std::string_view::npos);
}

roster_reading read_roster(std::string_view bytes, const utf8_converter& utf8) {
  if (!looks_like_report(bytes)) return read_binary(bytes);
  return read_report(bytes, !starts_with(bytes, name_label) && is_utf8_report(bytes) ? &utf8
                                                                                     : nullptr);
}
