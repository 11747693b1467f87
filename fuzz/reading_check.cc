#include "fuzz/reading_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "characters/utf8_text.h"
#include "fuzz/require.h"
#include "rosterfiles/roster_file.h"
#include "rosterfiles/roster_reader.h"
#include "show/place_order.h"
#include "show/place_text.h"
#include "show/roster_csv.h"
#include "show/roster_table.h"
#include "show/show_program.h"
#include "tests/fakes.h"

namespace {

// Going byte by byte is sound in GB18030 text, since the later bytes of a multi-byte character are
// 0x30 or above and can't be mistaken for white space.
bool has_space(std::string_view text) {
  for (char byte : text) {
    if (byte == ' ' || (byte >= '\t' && byte <= '\r')) return true;
  }
  return false;
}

// Whether `text` holds a control byte (0x00-0x1F, 0x7F) other than those
// in `allowed`.
bool has_control_byte(std::string_view text, std::string_view allowed) {
  for (char byte : text) {
    // Without the cast, where char is signed, a lead byte such as 0xD0 would be negative and count
    // as below 0x20.
    if ((static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) &&
        allowed.find(byte) == std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Returns the bytes the programs would save for the singers in `reading`,
// in the format that was read.
std::string saved_again(const roster_reading& reading) {
  std::string bytes;
  for (const singer& one : reading.singers) {
    std::string_view name = field_text(one.name, name_width);
    std::string_view id = field_text(one.id, id_width);
    if (reading.format == roster_format::binary_file) {
      std::uint32_t bits = static_cast<std::uint32_t>(one.rank);
      // Low byte first whatever the host's own order: place 5 becomes 05 00 00 00.
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
      bytes += std::string(name) + std::string(name_width - name.size(), '\0');
      bytes += std::string(id) + std::string(id_width - id.size(), '\0');
    } else {
      // Each line is 姓名:<name> 编号:<id> 名次:<place> in GBK, ended by CR LF.
      bytes += "\xD0\xD5\xC3\xFB:" + std::string(name) + " \xB1\xE0\xBA\xC5:" + std::string(id) +
               " \xC3\xFB\xB4\xCE:" + std::to_string(one.rank) + "\r\n";
    }
  }
  return bytes;
}

// Returns `bytes` with every byte after a field's first NUL set to zero,
// which leaves only what carries meaning in a binary roster file.
std::string meaning_of_binary(std::string bytes) {
  for (std::size_t record = 0; record + record_size <= bytes.size(); record += record_size) {
    for (auto [start, width] :
         {std::pair{record + 4, name_width}, std::pair{record + 4 + name_width, id_width}}) {
      // The search runs on past the field, so a NUL found in a later field, or npos, is at or
      // beyond start + width and means this field has none to clear after.
      std::size_t nul = bytes.find('\0', start);
      if (nul >= start + width) continue;
      std::memset(bytes.data() + nul, 0, start + width - nul);
    }
  }
  return bytes;
}

// Splits RFC 4180 CSV with CR LF line ends into rows, and each row into
// fields.
std::vector<std::vector<std::string>> parse_csv(std::string_view csv) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  std::size_t at = 0;
  while (at < csv.size()) {
    // Taken afresh each time round, because adding a field or a row may move the strings it refers
    // to.
    std::string& field = rows.back().back();
    if (csv[at] == '"') {
      require(field.empty(), "a quote opens a CSV field");
      // Steps over the opening quote first; on leaving, `at` is just past the closing one.
      for (++at;; ++at) {
        require(at < csv.size(), "a quoted CSV field is closed");
        if (csv[at] == '"') {
          // A doubled quote stands for one quote in the text: "a""b" in quotes gives a"b.
          if (at + 1 < csv.size() && csv[at + 1] == '"') {
            field += '"';
            ++at;
          } else {
            ++at;
            break;
          }
        } else {
          field += csv[at];
        }
      }
    } else if (csv[at] == ',') {
      rows.back().emplace_back();
      ++at;
    } else if (csv.substr(at, 2) == "\r\n") {
      // Each line end opens a row with one empty field, so a CSV that ends in CR LF leaves one
      // blank row over, which is checked and dropped after the loop.
      rows.emplace_back(1);
      at += 2;
    } else {
      require(csv[at] != '\r' && csv[at] != '\n', "no line break outside quotes but CR LF");
      field += csv[at++];
    }
  }
  require(rows.back().size() == 1 && rows.back()[0].empty(), "the CSV ends in CR LF");
  rows.pop_back();
  return rows;
}

// Returns a report as the programs save it. It is in GB18030 (converted
// from UTF-8 without its byte-order mark, when it was read as UTF-8), and
// every line ends in CR LF. This drops every CR, because a report that was
// read without a fault holds a CR only before a line feed.
std::string as_saved(std::string_view bytes, bool utf8) {
  std::string text;
  if (utf8) {
    // The mark has to go before converting, or it would be carried into the result as a character.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    require(native_utf8_converter().to_gb18030(bytes, text) == utf8_conversion::converted,
            "a UTF-8 report read converts whole");
  } else {
    text = bytes;
  }
  std::string saved;
  for (char byte : text) {
    // Every CR is dropped and one put back before each line feed, so "a\nb\r\n" and "a\r\nb\r\n"
    // both give the latter.
    if (byte == '\r') continue;
    if (byte == '\n') saved += '\r';
    saved += byte;
  }
  return saved;
}

}  // namespace

void check_roster_reading(const unsigned char* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  roster_reading reading = read_roster(bytes, native_utf8_converter());
  require((reading.format == roster_format::text_report) == looks_like_report(bytes),
          "the format is told by the first bytes, or by no NUL at all");

  // Runs singer_show itself. On a fault it must give status 1, a message and
  // no output; otherwise it must give status 0, output and no message.
  memory_file_reader files;
  files.files["f"] = bytes;
  // The first byte serves both as file content and as the read size, from 1 to 64: 0x41 is 65,
  // giving chunks of 2. An empty input has no first byte to look at.
  files.chunk = size > 0 ? 1 + data[0] % 64 : 1;
  memory_sink out, errors;
  show_console console{out, errors};
  int status = show_roster({"--csv", "f"}, console, files);
  require(files.open_files == 0, "the file is closed");

  // Shows the file beside a good one, as when several files are shown. The
  // good one is shown whatever this one holds, and each file shown is under
  // its heading.
  files.files["g"] = std::string("\x01\0\0\0g", 5) + std::string(name_width - 1 + id_width, '\0');
  memory_sink both_out, both_errors;
  show_console both{both_out, both_errors};
  int both_status = show_roster({"f", "g"}, both, files);
  require(files.open_files == 0, "both files are closed");
  roster_reading good = read_roster(files.files["g"], native_utf8_converter());
  std::string good_shown = "== g ==\n" + roster_table(good.singers);
  if (reading.fault != roster_fault::none) {
    // The damaged file comes first, so this also shows that a fault doesn't stop the files after
    // it, and that no heading or blank line is printed for it.
    require(both_status == 1 && both_out.bytes == good_shown && !both_errors.bytes.empty(),
            "a damaged file beside a good one: the good one shown, the damage named");
  } else {
    require(both_status == 0 && both_errors.bytes.empty() &&
                both_out.bytes == "== f ==\n" + roster_table(reading.singers) + "\n" + good_shown,
            "two good files: each shown under its heading, a blank line between");
  }

  if (reading.fault != roster_fault::none) {
    require(reading.singers.empty(), "a damaged file gives no singers");
    // A size that is not whole records belongs to the file as a whole, so only that fault may
    // leave `at` at 0.
    require(reading.at > 0 || reading.fault == roster_fault::size_not_whole_records,
            "a fault names its record or line");
    require(status == 1 && out.bytes.empty() && !errors.bytes.empty(),
            "a damaged file is an error, with nothing shown");
    return;
  }
  require(status == 0 && errors.bytes.empty(), "a good file is shown without error");

  std::size_t count = reading.singers.size();
  for (const singer& one : reading.singers) {
    // Checked before the fields are used as text, as the padding in saved_again counts on text no
    // longer than its field.
    require(std::memchr(one.name, '\0', name_width) != nullptr, "a name ends within its field");
    require(std::memchr(one.id, '\0', id_width) != nullptr, "an id ends within its field");
    require(!has_space(field_text(one.name, name_width)), "no white space in a name");
    require(!has_space(field_text(one.id, id_width)), "no white space in an id");
    require(one.rank >= 0 && one.rank <= max_singers, "a place is within 0 and 99");
  }
  if (reading.format == roster_format::binary_file) {
    // Bytes after a field's first NUL are lost in reading, so they are zeroed on the input's side;
    // any other difference fails.
    require(saved_again(reading) == meaning_of_binary(bytes),
            "a binary file is what the programs would save for what was read");
  } else {
    require(saved_again(reading) == as_saved(bytes, reading.utf8),
            "a report is what the programs would save, but for its encoding and line ends");
  }

  // The CSV holds every singer in place order, each field as read.
  std::vector<const singer*> order = in_place_order(reading.singers);
  std::vector<std::vector<std::string>> rows = parse_csv(out.bytes);
  require(out.bytes == roster_csv(reading.singers), "singer_show prints the CSV");
  require(rows.size() == count + 1, "one CSV row per singer, after the header");
  for (std::size_t i = 0; i < count; ++i) {
    const singer& one = *order[i];
    require(rows[i + 1] == std::vector<std::string>{place_text(one),
                                                    csv_cell(field_text(one.name, name_width)),
                                                    csv_cell(field_text(one.id, id_width))},
            "a CSV row holds the singer's place, name and id");
    for (const std::string& cell : rows[i + 1]) {
      require(cell.empty() || std::string_view("=+-@\t\r").find(cell[0]) == std::string_view::npos,
              "no CSV cell starts as a formula would");
    }
    if (i > 0) {
      int before = order[i - 1]->rank, now = one.rank;
      // Place 0 sorts after all others: 1, 2, 2, 0, 0 passes, while 0, 1 fails.
      require(now == 0 ? true : before != 0 && before <= now, "rows are in place order");
      // The singers lie in one vector in file order, so comparing their addresses compares their
      // positions in the file.
      require(before != now || order[i - 1] < order[i], "ties stay in file order");
    }
  }

  std::string table = roster_table(reading.singers);
  // CR is allowed in the CSV alone, as the table ends its lines with a bare line feed.
  require(!has_control_byte(out.bytes, "\r\n") && !has_control_byte(table, "\n"),
          "no control byte reaches the terminal but the line ends");
  std::size_t lines = 0;
  for (char byte : table) lines += byte == '\n';
  // Two singers, for example, make four lines; a line feed let through from a name would make the
  // count too high.
  require(lines == count + 2, "the table has a header, a row per singer and the count");
}
