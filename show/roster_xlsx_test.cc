#include "show/roster_xlsx.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/scratch_folder.h"

namespace {

// Returns the member `name` of the archive at `path`, or "<missing>".
std::string member(const std::string& path, const char* name) {
  unzFile archive = unzOpen64(path.c_str());
  if (archive == nullptr) return "<missing>";
  std::string bytes = "<missing>";
  if (unzLocateFile(archive, name, 1) == UNZ_OK && unzOpenCurrentFile(archive) == UNZ_OK) {
    bytes.clear();
    char piece[4096];
    int got;
    while ((got = unzReadCurrentFile(archive, piece, sizeof piece)) > 0) bytes.append(piece, got);
    unzCloseCurrentFile(archive);
  }
  unzClose(archive);
  return bytes;
}

// The members of the workbook for a roster of two singers, saved from the
// file named `name`: the worksheet, its styles and the workbook.
struct workbook_parts {
  std::string sheet, styles, book;
};

workbook_parts workbook_of(const std::string& name) {
  scratch_folder folder;
  singer placed{}, not_placed{};
  placed.rank = 1;
  store_word(placed.name, name_width, "Ann");
  store_word(placed.id, id_width, "001");
  store_word(not_placed.name, name_width, "Bob");
  store_word(not_placed.id, id_width, "002");
  std::string path = folder / "roster.xlsx";
  EXPECT_EQ(write_workbook(sheet_of({placed, not_placed}), name, path, folder.path()),
            workbook_result::written);
  return {member(path, "xl/worksheets/sheet1.xml"), member(path, "xl/styles.xml"),
          member(path, "xl/workbook.xml")};
}

std::string worksheet_of(const std::string& name) { return workbook_of(name).sheet; }

// Returns the number N in `attribute`="N" after `at` in `xml`.
std::size_t number_in(const std::string& xml, std::size_t at, const std::string& attribute) {
  std::size_t found = xml.find(" " + attribute + "=\"", at);
  if (found == std::string::npos) return std::string::npos;
  return std::stoul(xml.substr(found + attribute.size() + 3));
}

// Returns the element numbered `index` of `list` (fonts, borders or
// cellXfs), from one tag of its kind (<font, <border or <xf) to the next.
std::string element(const std::string& xml, const std::string& list, const std::string& kind,
                    std::size_t index) {
  std::size_t at = xml.find("<" + list);
  std::size_t end = xml.find("</" + list + ">");
  for (std::size_t i = 0; at != std::string::npos && i <= index; ++i) {
    at = xml.find("<" + kind + (kind == "xf" ? " " : ""), at + 1);
  }
  if (at == std::string::npos || at > end) return "";
  std::size_t next = std::min(xml.find("<" + kind, at + 1), end);
  return xml.substr(at, next - at);
}

// Describes how the cell at `reference` (A1, say) is shown, with "bold",
// "bordered" and "centred" for each that applies.
std::string look_of(const workbook_parts& parts, const std::string& reference) {
  std::size_t style = number_in(parts.sheet, parts.sheet.find("<c r=\"" + reference + "\""), "s");
  if (style == std::string::npos) return "<no style>";
  std::string xf = element(parts.styles, "cellXfs", "xf", style);
  std::string font = element(parts.styles, "fonts", "font", number_in(xf, 0, "fontId"));
  std::string border = element(parts.styles, "borders", "border", number_in(xf, 0, "borderId"));
  std::string look;
  if (font.find("<b/>") != std::string::npos) look += "bold ";
  bool thin = true;
  for (const char* side : {"<left style=\"thin\"", "<right style=\"thin\"", "<top style=\"thin\"",
                           "<bottom style=\"thin\""}) {
    thin = thin && border.find(side) != std::string::npos;
  }
  if (thin) look += "bordered ";
  if (xf.find("<alignment horizontal=\"center\"/>") != std::string::npos) look += "centred ";
  return look;
}

// The roster's name is at the top of each page, as page_header writes it,
// and the pages are numbered at the bottom. A name that the library would
// refuse as it is (with a picture's &G, or past 255 characters) is written
// all the same. A name that is not GB18030 is left out, rather than the
// workbook being refused.
TEST(RosterXlsx, EachPageIsTitledWithTheRostersNameAndNumbered) {
  const std::string footer = "<oddFooter>&amp;C第 &amp;P 页，共 &amp;N 页</oddFooter>";
  struct {
    std::string name, header;  // the name in GB18030, the header in UTF-8
  } const cases[] = {
      {"singer.dat", "&amp;Csinger.dat"},
      {gb18030("初赛&复赛 李𠮷.dat"), "&amp;C初赛&amp;&amp;复赛 李𠮷.dat"},
      {"A&G&[Picture].dat",
       "&amp;CA&amp;&amp;&amp;\"-,Regular\"G&amp;&amp;&amp;\"-,Regular\"[Picture].dat"},
      {std::string(300, 'n'), "&amp;C…" + std::string(252, 'n')},
      {"\xff\xff.dat", "&amp;C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    std::string xml = worksheet_of(c.name);
    EXPECT_NE(xml.find("<oddHeader>" + c.header + "</oddHeader>"), std::string::npos) << xml;
    EXPECT_NE(xml.find(footer), std::string::npos) << xml;
  }
}

// The header row is bold, every cell has a thin border, and the places are
// centred, place 1 and 未排名 alike.
TEST(RosterXlsx, TheHeaderIsBoldEachCellBorderedAndThePlacesCentred) {
  workbook_parts parts = workbook_of("singer.dat");
  struct {
    const char* reference;
    std::string look;
  } const cells[] = {
      {"A1", "bold bordered centred "}, {"B1", "bold bordered "}, {"C1", "bold bordered "},
      {"A2", "bordered centred "},      {"B2", "bordered "},      {"C2", "bordered "},
      {"A3", "bordered centred "},      {"B3", "bordered "},      {"C3", "bordered "},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(look_of(parts, c.reference), c.look) << c.reference;
  }
}

// The pages are A4 portrait (paper 9), one page wide and as long as it
// takes, centred across the page. The header row is at the top of each
// page (the workbook's print titles), and the print area is the table.
TEST(RosterXlsx, ThePagesAreSetUpForPrinting) {
  workbook_parts parts = workbook_of("singer.dat");
  for (const char* part :
       {"<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'成绩'!$A$1:$C$3</definedName>",
        "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'成绩'!$1:$1</definedName>"}) {
    EXPECT_NE(parts.book.find(part), std::string::npos) << part << " is not in\n" << parts.book;
  }
  for (const char* part :
       {"<pageSetUpPr fitToPage=\"1\"/>", "<printOptions horizontalCentered=\"1\"/>",
        "<pageSetup paperSize=\"9\" fitToHeight=\"0\" orientation=\"portrait\"/>"}) {
    EXPECT_NE(parts.sheet.find(part), std::string::npos) << part << " is not in\n" << parts.sheet;
  }
}

}  // namespace
