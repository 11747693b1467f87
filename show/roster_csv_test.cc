#include "show/roster_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"

namespace {

TEST(RosterCsv, OneCrLfRowPerSingerInPlaceOrder) {
  std::vector<singer> singers = {saved_singer(2, "Alice", "001"), saved_singer(0, gbk("李四"), "004"),
                                 saved_singer(1, gbk("张三"), "002"), saved_singer(2, "Bob", "003")};
  EXPECT_EQ(roster_csv(singers), gbk("名次,姓名,编号\r\n1,张三,002\r\n2,Alice,001\r\n2,Bob,003\r\n"
                                     "未排名,李四,004\r\n"));
  EXPECT_EQ(roster_csv(singers, "\n"),
            gbk("名次,姓名,编号\n1,张三,002\n2,Alice,001\n2,Bob,003\n未排名,李四,004\n"));
  EXPECT_EQ(roster_csv({}), gbk("名次,姓名,编号\r\n"));
}

TEST(RosterCsv, FieldsWithACommaAQuoteOrALineBreakAreQuoted) {
  struct {
    std::string field, written;
  } const cases[] = {
      {"A,B", "\"A,B\""},
      {"A\"B", "\"A\"\"B\""},
      {"\"", "\"\"\"\""},
      {",", "\",\""},
      {"A\rB", "A\\x0dB"},  // no line break reaches the CSV: it is escaped
      {"A\nB", "A\\x0aB"},
      {"'A'", "'A'"},
      {"", ""},
      {gbk("张,三"), "\"" + gbk("张,三") + "\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(roster_csv({saved_singer(1, c.field, "x")}),
              gbk("名次,姓名,编号\r\n") + "1," + c.written + ",x\r\n");
    EXPECT_EQ(roster_csv({saved_singer(1, "x", c.field)}),
              gbk("名次,姓名,编号\r\n") + "1,x," + c.written + "\r\n");
  }
}

// Whatever a spreadsheet would run as a formula is kept as text behind an
// apostrophe. Control bytes are escaped and never put in a cell.
TEST(RosterCsv, CellsASpreadsheetWouldRunAsFormulasAreGuarded) {
  struct {
    std::string field, written;
  } const cases[] = {
      {"=1+1", "'=1+1"},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"-", "'-"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t1", "\\x091"},  // escaped, so no longer a formula's start
      {"\r1", "\\x0d1"},
      {"=,", "\"'=,\""},
      {"1=1", "1=1"},
      {"A-B", "A-B"},
      {"'=1", "'=1"},
      {"007", "007"},
      {"3/4", "3/4"},
      {"\x1b[2J", "\\x1b[2J"},
      {gbk("张") + "\x7f", gbk("张") + "\\x7f"},
      {gbk("＝1"), gbk("＝1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(roster_csv({saved_singer(1, c.field, "x")}),
              gbk("名次,姓名,编号\r\n") + "1," + c.written + ",x\r\n");
    if (c.field.size() > id_width - 1) continue;  // too long for an id
    EXPECT_EQ(roster_csv({saved_singer(0, "x", c.field)}),
              gbk("名次,姓名,编号\r\n未排名,x,") + c.written + "\r\n");
  }
}

}  // namespace
