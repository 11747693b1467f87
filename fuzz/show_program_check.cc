#include "fuzz/show_program_check.h"

#include <iconv.h>
#include <langinfo.h>
#include <wchar.h>
#include <wctype.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "characters/shown_text.h"
#include "characters/utf8_text.h"
#include "fuzz/gb18030_model.h"
#include "fuzz/require.h"
#include "rosterfiles/roster_reader.h"
#include "show/place_order.h"
#include "show/place_text.h"
#include "show/roster_csv.h"
#include "show/roster_table.h"
#include "show/show_program.h"
#include "show/text_width.h"
#include "terminal/standard_console.h"
#include "tests/fakes.h"
#include "texts/texts.h"

namespace {

// What a command line asks for.
enum class asked { table, csv, xlsx, help, version, refused };

struct command_line {
  std::vector<std::string> arguments;
  asked what;
  // The files to show, in turn. When there are none, one is looked up.
  std::vector<std::string> files;
};

const std::vector<command_line>& command_lines() {
  static const std::vector<command_line> lines = {
      {{"f"}, asked::table, {"f"}},
      {{"f", "g"}, asked::table, {"f", "g"}},
      {{}, asked::table, {}},
      {{"--csv", "f"}, asked::csv, {"f"}},
      {{"--csv"}, asked::csv, {}},
      {{"f", "--csv"}, asked::csv, {"f"}},
      {{"--", "f"}, asked::table, {"f"}},
      {{"--", "--csv"}, asked::table, {"--csv"}},  // a missing file of that name
      {{"--help"}, asked::help, {}},
      {{"f", "--help", "-x"}, asked::help, {}},
      {{"-x", "f"}, asked::refused, {}},
      {{"--csv", "f", "g"}, asked::refused, {}},
      {{"missing"}, asked::table, {"missing"}},
      {{"f", "missing", "g"}, asked::table, {"f", "missing", "g"}},
      {{"\x1b[2J\x9b", "f"}, asked::table, {"\x1b[2J\x9b", "f"}},
      {{"-", "g", "f", "f"}, asked::table, {"-", "g", "f", "f"}},
      {{"--xlsx", "out.xlsx", "f"}, asked::xlsx, {"f"}},
      {{"--xlsx", "out.XLSX"}, asked::xlsx, {}},
      {{"--xlsx"}, asked::refused, {}},
      {{"--xlsx", "f"}, asked::refused, {}},
      {{"--xlsx", "out.xlsx", "--csv", "f"}, asked::refused, {}},
      {{"--xlsx", "out.xlsx", "f", "g"}, asked::refused, {}},
      {{"--version"}, asked::version, {}},
      {{"f", "--version", "--help"}, asked::version, {}},
      {{"--help", "-x", "--version"}, asked::help, {}},
  };
  return lines;
}

// How many results a spreadsheet save has (in_place_failed is the last).
constexpr int xlsx_results = static_cast<int>(results_file_result::in_place_failed) + 1;

// Returns why a spreadsheet save that wrote its file kept no .bak of the
// file it replaced, or nothing when there is no such reason.
std::string_view previous_not_kept(results_file_result result) {
  switch (result) {
    case results_file_result::saved_previous_in_the_way:
      return text::previous_in_the_way;
    case results_file_result::saved_previous_busy:
      return text::previous_busy;
    case results_file_result::saved_previous_name_too_long:
      return text::previous_name_too_long;
    case results_file_result::saved_previous_not_made:
      return text::previous_not_made;
    default:
      return {};
  }
}

// Stands in for the spreadsheet saver. It gives the answer it was told to
// give, and keeps what it was given.
class answering_saver final : public results_file_saver {
 public:
  explicit answering_saver(results_file_result answer) : answer_(answer) {}
  results_file_result save(const std::vector<singer>& singers, std::string_view roster_name,
                   const char* path) override {
    ++calls;
    saved = singers;
    saved_roster_name = roster_name;
    saved_path = path;
    return answer_;
  }

  int calls = 0;
  std::vector<singer> saved;
  std::string saved_roster_name;
  std::string saved_path;

 private:
  results_file_result answer_;
};

// Compares whole objects as bytes, any padding included, so the order and the raw contents must
// both match.
bool same_singers(const std::vector<singer>& a, const std::vector<singer>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i], &b[i], sizeof(singer)) != 0) return false;
  }
  return true;
}

// Reads into `singers` what singer_show can show of the file at `path`.
// Returns false when there is no such file, when it cannot be opened or
// read whole, or when it is damaged.
bool roster_at(const memory_file_reader& files, const std::string& path, std::size_t fail_at,
               std::vector<singer>& singers) {
  // Comes before the lookup, since "f" can hold bytes and still be marked as one that cannot be
  // opened.
  if (files.unopenable_paths.count(path)) return false;
  auto file = files.files.find(path);
  if (file == files.files.end()) return false;
  // The read that finds the end of the file comes at the file's size, so
  // reading fails even when `fail_at` is the file's size.
  if (fail_at <= file->second.size()) return false;
  roster_reading reading = read_roster(file->second, native_utf8_converter());
  if (reading.fault != roster_fault::none) return false;
  // Set only on success: a false result leaves the caller's vector as it was.
  singers = reading.singers;
  return true;
}

// A model of a UTF-8 terminal, kept apart from the program's own. Each
// character is converted alone by iconv (one that has no UTF-8 form reaches
// the terminal as '?'), and is then as wide as the locale's wcwidth says.
// A character that wcwidth knows no width for is drawn in one column.
class utf8_terminal {
 public:
  utf8_terminal() : to_utf8_(iconv_open("UTF-8", "GB18030")) {
    require(to_utf8_ != reinterpret_cast<iconv_t>(-1), "iconv converts GB18030 to UTF-8");
  }

  std::size_t columns(std::string_view text) const {
    std::size_t width = 0;
    while (!text.empty()) {
      std::size_t length = model_character_length(text);
      require(length > 0, "only whole characters reach the terminal");
      char utf8[16];
      // iconv takes a pointer to non-const input but only reads through it.
      char* in = const_cast<char*>(text.data());
      std::size_t in_left = length;
      char* out = utf8;
      std::size_t out_left = sizeof utf8;
      // Puts the descriptor back in its initial state, so that a character that failed to convert
      // cannot affect the next one.
      iconv(to_utf8_, nullptr, nullptr, nullptr, nullptr);
      if (iconv(to_utf8_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
        width += 1;  // '?'
      } else {
        wchar_t character = 0;
        std::mbstate_t state{};
        // The whole output must be read as one wide character. A zero byte would fail here too, as
        // mbrtowc returns 0 for it although iconv wrote one byte.
        std::size_t used =
            std::mbrtowc(&character, utf8, static_cast<std::size_t>(out - utf8), &state);
        require(used == static_cast<std::size_t>(out - utf8), "the locale reads iconv's UTF-8");
        require(!iswcntrl(static_cast<wint_t>(character)),
                "no control character reaches the terminal");
        int columns = wcwidth(character);
        // wcwidth gives -1 for a character it has no width for, which must not reach the unsigned
        // sum; a width of 0 adds nothing.
        width += columns < 0 ? 1 : static_cast<std::size_t>(columns);
      }
      text.remove_prefix(length);
    }
    return width;
  }

 private:
  iconv_t to_utf8_;
};

// Checks that the table holds a header, then a row per singer in place
// order with the singer's place, name and id, and then a count. On a UTF-8
// terminal each column must start at the same column on every row, two
// blanks after the widest cell of the column before it.
void check_table(std::string_view table, const std::vector<singer>& singers) {
  static const utf8_terminal terminal;
  using row = std::array<std::string, 3>;
  std::vector<row> rows{{text::show_place, text::show_name, text::show_id}};
  for (const singer* one : in_place_order(singers)) {
    rows.push_back({place_text(*one), shown_text(field_text(one->name, name_width)),
                    shown_text(field_text(one->id, id_width))});
  }
  // A first pass over the expected cells finds the widest of the first two columns, header
  // included. The third needs no measuring, as nothing is aligned after it.
  std::size_t first_end = 0, second_widest = 0;
  for (const row& cells : rows) {
    std::size_t width = terminal.columns(cells[0]);
    if (width > first_end) first_end = width;
    width = terminal.columns(cells[1]);
    if (width > second_widest) second_widest = width;
  }
  // With a widest place of 4 columns and a widest name of 6, names start at column 6 and ids at
  // column 14, counting from 0.
  std::size_t second_start = first_end + 2;
  std::size_t third_start = second_start + second_widest + 2;

  // The second pass eats the printed table from the front, a line per expected row, so that only
  // the count is left after the loop.
  for (const row& cells : rows) {
    std::size_t end = table.find('\n');
    require(end != std::string_view::npos, "every row of the table ends in a line feed");
    std::string_view line = table.substr(0, end);
    table.remove_prefix(end + 1);
    std::size_t column = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      // Blanks come before each cell but the first. When the middle cell is
      // empty, all the blanks come before the last cell.
      if (c > 0 && !(c == 1 && cells[1].empty())) {
        while (!line.empty() && line.front() == ' ') {
          ++column;
          line.remove_prefix(1);
        }
        require(column == (c == 1 ? second_start : third_start),
                "each column starts at the same terminal column on every row");
      }
      // substr cuts short when the line has too few bytes left, so a truncated cell compares
      // unequal instead of reading past the end.
      require(line.substr(0, cells[c].size()) == cells[c],
              "each row holds its singer's place, name and id, in place order");
      column += terminal.columns(cells[c]);
      line.remove_prefix(cells[c].size());
    }
    require(line.empty(), "nothing follows a row's last cell");
  }
  // A surplus row would still be in `table` here and make this comparison fail.
  require(
      table == text::show_count_before + std::to_string(singers.size()) + text::show_count_after,
      "the table ends with the count of singers");
}

// The cast matters where char is signed: bytes from 0x80 up, which GB18030 characters contain,
// would otherwise be negative and count as below 0x20.
bool has_control_byte(std::string_view text) {
  for (char byte : text) {
    if ((static_cast<unsigned char>(byte) < 0x20 && byte != '\n') || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace

void prepare_show_program_check() {
  // Makes a later setlocale(LC_ALL, "") choose this locale as well, since LC_ALL overrides the
  // other locale variables.
  setenv("LC_ALL", "C.UTF-8", 1);
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr ||
      std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::fprintf(stderr, "the C.UTF-8 locale is missing: the tables cannot be measured\n");
    std::abort();
  }
  require(standard_output_codeset() != nullptr, "standard output is converted to UTF-8");
}

void check_show_program(const unsigned char* data, std::size_t size) {
  const command_line& line = command_lines()[size > 0 ? data[0] % command_lines().size() : 0];
  unsigned char flags = size > 1 ? data[1] : 0;
  std::size_t fail_at = std::string::npos;
  if (size > 3 && (data[2] & 0x80)) fail_at = (std::size_t{data[2] & 0x7Fu} << 8) | data[3];

  memory_file_reader files;
  files.fail_read_at = fail_at;
  files.chunk = size > 4 ? 1 + data[4] % 64 : 1 << 20;
  if (flags & 2) files.unopenable_paths.insert("f");
  std::string_view rest;
  if (size > 5) rest = {reinterpret_cast<const char*>(data) + 5, size - 5};
  static const char* const names[] = {"f", "g", "singer.dat", "singer.txt"};
  static constexpr std::string_view between = "\n=====\n";
  for (std::size_t i = 0; i < 4 && !rest.empty(); ++i) {
    std::size_t end = rest.find(between);
    std::string_view piece = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + between.size());
    if ((i == 2 && (flags & 4)) || (i == 3 && (flags & 8))) continue;
    files.files[names[i]] = std::string(piece);
  }

  memory_sink out, errors;
  out.fail = (flags & 1) != 0;
  show_console console{out, errors};
  console.width = &standard_output_width();
  console.version = "1.2.3";
  answering_saver saver(static_cast<results_file_result>((flags >> 4) % xlsx_results));
  int status = show_roster(line.arguments, console, files, &saver);

  require(files.open_files == 0, "every file opened is closed");
  require(status == 0 || status == 1, "the status is 0 or 1");
  require((status == 0) == errors.bytes.empty(),
          "status 0 exactly when nothing went to standard error");
  require(errors.bytes.empty() || errors.bytes.rfind("singer_show: ", 0) == 0,
          "a message names the program");
  require(!has_control_byte(errors.bytes), "no control byte in a message but its line feeds");
  require(line.what == asked::xlsx || saver.calls == 0, "a spreadsheet file only when asked");

  // The files named on the command line or, when none are named, the one
  // found: singer.dat, or else singer.txt.
  std::vector<std::string> shown_files = line.files;
  if (shown_files.empty() && line.what != asked::help && line.what != asked::version &&
      line.what != asked::refused) {
    for (const char* name : {"singer.dat", "singer.txt"}) {
      if (files.files.count(name)) {
        shown_files.push_back(name);
        break;
      }
    }
    if (shown_files.empty()) {
      require(status == 1 && out.bytes.empty(), "no file here is an error");
      return;
    }
  }

  switch (line.what) {
    case asked::help:
    case asked::version:
      if (out.fail) {
        require(
            status == 1 && errors.bytes == std::string("singer_show: ") + text::stdout_failed,
            "--help or --version that cannot be printed says so");
      } else if (line.what == asked::help) {
        require(status == 0 && out.bytes == text::show_usage, "--help prints the usage");
      } else {
        require(status == 0 && out.bytes == "singer_show (singer) 1.2.3\n",
                "--version prints the program's name and version");
      }
      return;
    case asked::refused:
      require(status == 1 && out.bytes.empty(), "a wrong command line shows nothing");
      return;
    case asked::xlsx: {
      std::vector<singer> singers;
      if (!roster_at(files, shown_files[0], fail_at, singers)) {
        require(status == 1 && out.bytes.empty() && saver.calls == 0,
                "no spreadsheet file of a roster that cannot be read");
        return;
      }
      require(saver.calls == 1 && same_singers(saver.saved, singers) &&
                  saver.saved_path == line.arguments[1],
              "the spreadsheet file holds the roster read, at the path named");
      require(saver.saved_roster_name == shown_files[0],
              "the spreadsheet file's pages are titled with the roster's name");
      auto answer = static_cast<results_file_result>((flags >> 4) % xlsx_results);
      std::string said = text::show_xlsx_saved + line.arguments[1] + "\n";
      std::string_view why = previous_not_kept(answer);
      if (!why.empty()) said += text::previous_not_kept + std::string(why);
      bool saved = answer == results_file_result::saved || !why.empty();
      if (saved && !out.fail) {
        require(status == 0 && out.bytes == said,
                "a spreadsheet file written is said so, and a .bak not kept");
      } else {
        require(status == 1 && out.bytes.empty(), "a spreadsheet file not written is an error");
      }
      return;
    }
    case asked::table:
    case asked::csv:
      break;
  }

  // Every roster that can be shown is shown whole, each under its heading
  // when there are several. The status is 0 only when every one was shown.
  bool several = shown_files.size() > 1;
  bool every_one = true;
  std::string expected;
  std::vector<std::pair<std::string, std::vector<singer>>> tables;
  for (const std::string& path : shown_files) {
    std::vector<singer> singers;
    if (!roster_at(files, path, fail_at, singers)) {
      every_one = false;
      continue;
    }
    if (several) {
      if (!expected.empty()) expected += '\n';
      expected += text::show_heading_before + shown_text(path) + text::show_heading_after;
    }
    if (line.what == asked::csv) {
      expected += roster_csv(singers);
    } else {
      std::string table = roster_table(singers, standard_output_width());
      expected += table;
      tables.emplace_back(std::move(table), std::move(singers));
    }
  }
  if (out.fail) {
    require(status == 1 && out.bytes.empty(), "a failed standard output is an error");
    return;
  }
  require(out.bytes == expected, "every roster that can be shown is shown whole");
  require(status == (every_one ? 0 : 1), "status 0 exactly when every roster was shown");
  for (const auto& [table, singers] : tables) check_table(table, singers);
}
