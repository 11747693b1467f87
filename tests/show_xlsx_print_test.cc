// Tests the file from singer_show --xlsx printed as the operator prints it
// for the judges. LibreOffice Calc puts a roster of 99 singers into a PDF.
// Poppler's tools then read the PDF back, both as text with each word's
// place and as a picture of each page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"

namespace {

struct print_tools {
  std::string soffice, pdfinfo, pdftotext, pdftoppm;
  bool found() const {
    return !soffice.empty() && !pdfinfo.empty() && !pdftotext.empty() && !pdftoppm.empty();
  }
};

// Runs a program of this system in `folder`, and returns what it printed.
std::string run_tool(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& folder) {
  run_options options;
  options.folder = folder;
  options.native = true;
  options.locale = "C.UTF-8";
  options.timeout_seconds = 90;
  options.arguments = arguments;
  program_run run = run_program(program, "", options);
  EXPECT_EQ(run.status, 0) << program << ": " << run.output << run.errors;
  return run.output;
}

// Splits pdftotext's text into its pages, one string per page.
std::vector<std::string> pages_of(const std::string& text) {
  std::vector<std::string> pages;
  std::istringstream in(text);
  for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
  if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) {
    pages.pop_back();
  }
  return pages;
}

// Splits the output of pdftotext -bbox into its pages, each an XHTML page.
std::vector<std::string> page_elements_of(const std::string& xhtml) {
  std::vector<std::string> pages;
  for (std::size_t at = xhtml.find("<page "); at != std::string::npos;) {
    std::size_t next = xhtml.find("<page ", at + 1);
    pages.push_back(xhtml.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  return pages;
}

// Returns the page's lines that hold text, with each run of blanks in a
// line made into a single blank.
std::vector<std::string> lines_of(const std::string& page) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line, word; std::getline(in, line);) {
    std::istringstream words(line);
    std::string joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty()) lines.push_back(joined);
  }
  return lines;
}

struct word {
  double left, top, right, bottom;
  std::string text;  // as the XML has it, with & written as &amp;
  double centre() const { return (left + right) / 2; }
};

// Returns the words on one page of pdftotext -bbox, each with its box in
// points.
std::vector<word> words_of(const std::string& page) {
  std::vector<word> words;
  for (std::size_t at = page.find("<word "); at != std::string::npos;
       at = page.find("<word ", at + 1)) {
    word w{};
    double* edges[] = {&w.left, &w.top, &w.right, &w.bottom};
    const char* names[] = {"xMin=\"", "yMin=\"", "xMax=\"", "yMax=\""};
    for (int i = 0; i < 4; ++i) {
      std::size_t value = page.find(names[i], at) + 6;
      *edges[i] = std::strtod(page.c_str() + value, nullptr);
    }
    std::size_t start = page.find('>', at) + 1;
    w.text = page.substr(start, page.find("</word>", start) - start);
    words.push_back(w);
  }
  return words;
}

// A page drawn in grey at 72 dots per inch, so that one dot is one point,
// as read from a PGM file.
struct picture {
  int width = 0, height = 0;
  std::string dots;  // a byte per dot, row by row, from 0 black to 255 white
};

picture picture_of(const std::string& pgm) {
  picture p;
  std::istringstream in(pgm);
  std::string magic;
  int most = 0;
  in >> magic >> p.width >> p.height >> most;
  in.get();
  if (magic != "P5" || most != 255 || p.width <= 0 || p.height <= 0) return {};
  p.dots = pgm.substr(static_cast<std::size_t>(in.tellg()));
  if (p.dots.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) {
    return {};
  }
  return p;
}

// A horizontal line drawn across the page, at least a fifth of the page's
// width long. Each line is kept as its first row of dots and the columns
// where it starts and ends.
struct rule {
  int top, left, right;
};

std::vector<rule> rules_of(const picture& p) {
  std::vector<rule> rules;
  bool in_rule = false;
  for (int y = 0; y < p.height; ++y) {
    int longest = 0, start = 0;
    for (int x = 0, run = 0; x < p.width; ++x) {
      auto dot = static_cast<unsigned char>(p.dots[static_cast<std::size_t>(y * p.width + x)]);
      run = dot < 160 ? run + 1 : 0;
      if (run > longest) {
        longest = run;
        start = x - run + 1;
      }
    }
    bool line = longest >= p.width / 5;
    if (line && !in_rule) rules.push_back({y, start, start + longest - 1});
    in_rule = line;
  }
  return rules;
}

// Returns a roster of 99 singers, 歌手001 to 歌手099, placed 1 to 98, with
// the last one not placed.
std::string roster_of_99() {
  std::string singers;
  for (int i = 1; i <= 99; ++i) {
    std::string number = std::to_string(1000 + i).substr(1);
    singers += roster_record(i < 99 ? i : 0, "歌手" + number, number);
  }
  return singers;
}

TEST(ShowXlsxPrint, NinetyNineSingersPrintOnA4PagesEachWithTheHeaderRowAndTheTitle) {
  print_tools tools{on_path("soffice"), on_path("pdfinfo"), on_path("pdftotext"),
                    on_path("pdftoppm")};
  if (!tools.found()) {
    GTEST_SKIP() << "LibreOffice (soffice) or poppler's pdfinfo, pdftotext and pdftoppm are not "
                    "on the PATH to print the spreadsheet file to PDF and read it back (Debian: "
                    "apt-get install libreoffice-calc-nogui poppler-utils)";
  }
  // The roster's name has a plain & before a G, which the library would
  // take for a picture. Under Wine the command line is ASCII only.
  std::string title = windows_programs() ? "heats&Group A.dat" : "初赛&G组 李𠮷.dat";
  std::string roster = windows_programs() ? title : gb18030(title);
  scratch_folder folder;
  write_file(folder / roster, roster_of_99());
  run_options options;
  options.folder = folder.path();
  options.arguments = {roster, "--xlsx", "roster.xlsx"};
  program_run run = run_program(show_program_path(), "", options);
  ASSERT_EQ(run.status, 0) << utf8_from_gbk(run.errors);

  run_tool(tools.soffice,
           {"--headless", "--norestore", "-env:UserInstallation=file://" + folder / "profile",
            "--convert-to", "pdf", "--outdir", folder / "out", folder / "roster.xlsx"},
           folder.path());
  std::string pdf = folder / "out/roster.pdf";
  ASSERT_NE(file_bytes(pdf), "<missing>");

  // The pages are A4 portrait, 595 by 842 points. Between the top and
  // bottom margins there are 48 rows of 15 points: the header row and 47
  // singers.
  std::string info = run_tool(tools.pdfinfo, {pdf}, folder.path());
  EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       595.304 x 841.89 pts (A4)\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page rot:        0\n"), std::string::npos) << info;

  // Each page holds the title, the header row, its singers in place order,
  // and the page's number.
  std::vector<std::string> pages =
      pages_of(run_tool(tools.pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"}, folder.path()));
  ASSERT_EQ(pages.size(), 3u);
  const int singers_on[] = {47, 47, 5};
  int singer = 0;
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    std::vector<std::string> expected = {title, "名次 姓名 编号"};
    for (int i = 0; i < singers_on[page]; ++i) {
      ++singer;
      std::string number = std::to_string(1000 + singer).substr(1);
      expected.push_back((singer < 99 ? std::to_string(singer) : "未排名") + " 歌手" + number +
                         " " + number);
    }
    expected.push_back("第 " + std::to_string(page + 1) + " 页，共 3 页");
    EXPECT_EQ(lines_of(pages[page]), expected);
  }

  // Every place, a number as well as 未排名, is centred under 名次. The
  // table is centred across the page, and each of its rows has a rule above
  // and below it.
  std::vector<std::string> boxes = page_elements_of(
      run_tool(tools.pdftotext, {"-bbox", "-enc", "UTF-8", pdf, "-"}, folder.path()));
  ASSERT_EQ(boxes.size(), 3u);
  int places = 0;
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    std::vector<word> words = words_of(boxes[page]);
    const word* header = nullptr;
    for (const word& w : words) {
      if (w.text == "名次") header = &w;
    }
    ASSERT_NE(header, nullptr);
    for (const word& w : words) {
      bool place =
          w.text == "未排名" || w.text.find_first_not_of("0123456789") == std::string::npos;
      bool under_header =
          w.top >= header->bottom && w.right > header->left && w.left < header->right;
      if (!place || !under_header) continue;
      ++places;
      EXPECT_NEAR(w.centre(), header->centre(), 0.5) << w.text;
    }
    std::string image = folder / "out/page";
    run_tool(tools.pdftoppm,
             {"-gray", "-r", "72", "-f", std::to_string(page + 1), "-l", std::to_string(page + 1),
              "-singlefile", pdf, image},
             folder.path());
    picture p = picture_of(file_bytes(image + ".pgm"));
    ASSERT_EQ(p.width, 596);
    ASSERT_EQ(p.height, 842);
    std::vector<rule> rules = rules_of(p);
    EXPECT_EQ(rules.size(), static_cast<std::size_t>(singers_on[page] + 2));
    for (const rule& r : rules) {
      EXPECT_NEAR((r.left + r.right) / 2.0, p.width / 2.0, 2) << "the rule at " << r.top;
    }
  }
  EXPECT_EQ(places, 99);
}

}  // namespace
