#include "show/roster_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"

namespace {

// Returns a cell as text: "#n" for a number n, or else its text in UTF-8.
std::vector<std::vector<std::string>> cells(const roster_sheet& sheet) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : sheet.rows) {
    rows.emplace_back();
    for (const sheet_cell& cell : row) {
      rows.back().push_back(cell.is_number ? "#" + std::to_string(cell.number)
                                           : utf8_from_gbk(cell.text));
    }
  }
  return rows;
}

TEST(RosterSheet, PlacesAreNumbersButUnplacedAndNamesAndIdsAreText) {
  std::vector<singer> singers = {saved_singer(2, "=1+1", "001"), saved_singer(0, gbk("李四"), "004"),
                                 saved_singer(1, gbk("张三丰"), "1e5"), saved_singer(2, "Bo\x1b", "-2")};
  roster_sheet sheet = sheet_of(singers);
  EXPECT_EQ(cells(sheet), (std::vector<std::vector<std::string>>{{"名次", "姓名", "编号"},
                                                                 {"#1", "张三丰", "1e5"},
                                                                 {"#2", "=1+1", "001"},
                                                                 {"#2", "Bo\\x1b", "-2"},
                                                                 {"未排名", "李四", "004"}}));
  // Each column is as wide as its widest cell (未排名, 张三丰 and 编号) on a
  // terminal, plus two.
  EXPECT_EQ(sheet.widths, (std::vector<std::size_t>{8, 8, 6}));
  EXPECT_EQ(cells(sheet_of({})), (std::vector<std::vector<std::string>>{{"名次", "姓名", "编号"}}));
}

}  // namespace
