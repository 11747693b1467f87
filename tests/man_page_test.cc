// Tests the manual pages as a reader sees them. Each page of doc/man/ is
// laid out as installed (man/LANGUAGE/man1/NAME.1, where man loads the
// language's macros) and rendered by man, or by groff where man is missing.
// The rendering must draw no troff warning about the layout. It must also
// put no blank between two wide characters (Chinese characters or
// full-width punctuation), except the blanks that its Markdown source has
// between them on one line.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/run_program.h"

namespace {

// Returns the code points of UTF-8 text. A byte that does not start a whole
// character becomes U+FFFD.
std::u32string code_points(const std::string& text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The sequence's length, read from its first byte, and that byte's bits
    // of the code point.
    std::size_t length = 0;
    char32_t point = 0;
    if (byte < 0x80) {
      length = 1, point = byte;
    } else if ((byte & 0xe0) == 0xc0) {
      length = 2, point = byte & 0x1f;
    } else if ((byte & 0xf0) == 0xe0) {
      length = 3, point = byte & 0x0f;
    } else if ((byte & 0xf8) == 0xf0) {
      length = 4, point = byte & 0x07;
    }
    bool whole = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xc0) == 0x80;
      point = point << 6 | (next & 0x3f);
    }
    points.push_back(whole ? point : U'\uFFFD');
    i += whole ? length : 1;
  }
  return points;
}

// Returns whether `c` is a Chinese character, or punctuation set with
// Chinese characters. These are the East Asian wide and full-width
// characters, and the quotation marks, ellipsis and dash that Chinese text
// sets full width.
bool wide(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> ranges[] = {
      {0x1100, 0x115f}, {0x2014, 0x2014}, {0x2018, 0x2019}, {0x201c, 0x201d},
      {0x2026, 0x2026}, {0x2e80, 0x303e}, {0x3041, 0x33ff}, {0x3400, 0x4dbf},
      {0x4e00, 0x9fff}, {0xa000, 0xa4cf}, {0xac00, 0xd7a3}, {0xf900, 0xfaff},
      {0xfe30, 0xfe4f}, {0xff00, 0xff60}, {0xffe0, 0xffe6}, {0x20000, 0x3fffd}};
  for (auto [first, last] : ranges) {
    if (first <= c && c <= last) return true;
  }
  return false;
}

// Finds each run of blanks between two wide characters on one line of
// `text`. Each run is returned as the two characters around it, in UTF-8.
std::vector<std::string> wide_blanks(const std::string& text) {
  std::vector<std::string> found;
  std::u32string points = code_points(text);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i] != U' ' || i == 0 || !wide(points[i - 1])) continue;
    std::size_t after = i;
    while (after < points.size() && points[after] == U' ') ++after;
    if (after < points.size() && wide(points[after])) {
      std::u32string pair{points[i - 1], points[after]};
      std::string bytes;
      for (char32_t c : pair) {
        // Wide characters take three or four bytes.
        if (c >= 0x10000) {
          bytes += static_cast<char>(0xf0 | c >> 18);
          bytes += static_cast<char>(0x80 | (c >> 12 & 0x3f));
        } else {
          bytes += static_cast<char>(0xe0 | c >> 12);
        }
        bytes += static_cast<char>(0x80 | (c >> 6 & 0x3f));
        bytes += static_cast<char>(0x80 | (c & 0x3f));
      }
      found.push_back(bytes);
    }
    i = after - 1;
  }
  return found;
}

TEST(WideBlanks, AreTheBlanksBetweenTwoWideCharactersOnALine) {
  struct case_ {
    const char* text;
    std::vector<std::string> found;
  } cases[] = {
      {"操作员输入选手 （每位选手", {"手（"}},
      {"每位选手的最后   得分", {"后得"}},
      {"分数相同 名次相同）， 按名次", {"同名", "，按"}},
      {"并以“本行多余的输入已作废：”加上", {}},
      {"显示 “本行” 提示", {"示“", "”提"}},
      {"singer_dat 和 singer_txt 还可以", {}},
      {"F1 到 F12）不执行", {}},
      {"分数相同\n名次相同", {}},
      {"       这三个程序", {}},
      {"最后 ", {}},
      {" 得分", {}},
      {"\xe6\x9c\x80 \xe5", {}},  // a character cut short is not a wide one
      {"𠀀 𠀁", {"𠀀𠀁"}},
  };
  for (const case_& c : cases) EXPECT_EQ(wide_blanks(c.text), c.found) << c.text;
}

// Returns the pairs of characters around each blank between two wide
// characters in a page's Markdown source, with its markup left out. These
// are the blanks that the page was written with. A table's bars separate
// cells as blanks do.
std::set<std::string> written_blanks(const std::string& markdown) {
  std::string text;
  for (char c : markdown) {
    if (c == '|') {
      text += ' ';
    } else if (c != '*' && c != '`' && c != '\\') {
      text += c;
    }
  }
  std::vector<std::string> found = wide_blanks(text);
  return {found.begin(), found.end()};
}

TEST(WideBlanks, WrittenInTheSourceAreThoseOnOneLineOfIt) {
  EXPECT_EQ(written_blanks("输入 **y** 才\n退出；在 `本行` 之\n后 | 得分 |\n名次"),
            (std::set<std::string>{"在本", "行之", "后得"}));
}

// Returns the command that renders the page at `path` in `width` columns,
// with its language's macros loaded. `language` is named as its folder is,
// or is "" for English. The command is empty where this machine has neither
// man nor groff.
std::vector<std::string> renderer(const std::string& path, int width, const std::string& language) {
  if (std::string man = on_path("man"); !man.empty()) {
    return {man, "--warnings=w", "-l", "-P", "cat", path};
  }
  if (std::string groff = on_path("groff"); !groff.empty()) {
    // The page is preprocessed as man does it, with the macros of the page's
    // language, and set in lines two columns shorter than the width, as man
    // sets them.
    std::string length = std::to_string(width - 2) + "n";
    std::vector<std::string> command{
        groff,    "-k", "-t", "-ww", "-Tutf8", "-P", "-cbou", "-rLL=" + length, "-rLT=" + length,
        "-mandoc"};
    if (!language.empty()) command.push_back("-m" + language.substr(0, 2));
    command.push_back(path);
    return command;
  }
  return {};
}

// Installs the page at `source` (doc/man/[LANGUAGE/]NAME.1) in `scratch`
// and renders it there in `width` columns. Returns the rendered page, and
// what the renderer said besides.
program_run rendered(const std::string& scratch, const std::filesystem::path& source,
                     const std::string& language, int width) {
  std::filesystem::path tree = std::filesystem::path(scratch) / "man" / language / "man1";
  std::error_code error;
  std::filesystem::create_directories(tree, error);
  EXPECT_FALSE(error) << tree << ": " << error.message();
  std::string installed = tree / source.filename();
  write_file(installed, file_bytes(source));
  std::vector<std::string> command = renderer(installed, width, language);
  if (command.empty()) return {};
  run_options options;
  options.folder = scratch;
  options.native = true;
  options.locale = "C.UTF-8";
  options.arguments.assign(command.begin() + 1, command.end());
  // Nothing in the test's own environment may change how man lays the page
  // out.
  options.environment = {"MANWIDTH=" + std::to_string(width),
                         "COLUMNS",
                         "MANOPT",
                         "MANROFFOPT",
                         "MANROFFSEQ",
                         "MAN_KEEP_FORMATTING",
                         "GROFF_TMAC_PATH",
                         "GROFF_FONT_PATH",
                         "MANPAGER",
                         "PAGER"};
  return run_program(command.front(), "", options);
}

// Returns troff's warnings about the layout: everything it said, except its
// warnings that a font cannot be selected. pandoc marks code with the
// constant-width bold font CB, which a terminal does not have. groff 1.23
// (Debian 13) warns about that and shows the text in bold, as older
// versions do without a word.
std::string layout_warnings(const std::string& errors) {
  std::string kept;
  std::size_t start = 0;
  while (start < errors.size()) {
    std::size_t end = errors.find('\n', start);
    end = end == std::string::npos ? errors.size() : end + 1;
    std::string line = errors.substr(start, end - start);
    if (line.find("warning: cannot select font") == std::string::npos) kept += line;
    start = end;
  }
  return kept;
}

TEST(ManPages, ReadRightAndDrawNoWarning) {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SINGER_MAN_SOURCE)) {
    std::string name = entry.path().filename();
    if (name.size() > 5 && name.ends_with(".1.md")) pages.push_back(entry.path());
  }
  ASSERT_FALSE(pages.empty()) << "no manual page in " << SINGER_MAN_SOURCE;
  if (renderer("page.1", 80, "").empty()) {
    GTEST_SKIP() << "needs man or groff to render the pages (Debian: apt-get install man-db)";
  }
  for (const std::filesystem::path& markdown : pages) {
    std::filesystem::path source = markdown;
    source.replace_extension();
    std::string language = source.parent_path() == SINGER_MAN_SOURCE
                               ? ""
                               : std::string(source.parent_path().filename());
    std::set<std::string> written = written_blanks(file_bytes(markdown));
    // The width that every tool takes when it cannot ask a terminal, and
    // the width of a wide terminal.
    for (int width : {80, 120}) {
      SCOPED_TRACE(std::string(source) + " in " + std::to_string(width) + " columns");
      scratch_folder folder;
      program_run run = rendered(folder.path(), source, language, width);
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_EQ(layout_warnings(run.errors), "") << "troff's warnings";
      EXPECT_NE(run.output.find(std::string(source.stem())), std::string::npos) << run.output;
      std::size_t line_start = 0;
      while (line_start < run.output.size()) {
        std::size_t line_end = run.output.find('\n', line_start);
        if (line_end == std::string::npos) line_end = run.output.size();
        std::string line = run.output.substr(line_start, line_end - line_start);
        for (const std::string& pair : wide_blanks(line)) {
          EXPECT_TRUE(written.count(pair) != 0)
              << "a blank inside " << pair << " that the Markdown source does not have:\n"
              << line;
        }
        line_start = line_end + 1;
      }
    }
  }
}

}  // namespace
