#include "rosterfiles/roster_report.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/gbk.h"

namespace {

TEST(RosterReport, OneCrLfLinePerSlot) {
  roster r{};
  store_word(r.singers[1].name, name_width, "Alpha");
  store_word(r.singers[1].id, id_width, "007");
  r.singers[1].rank = 2;
  store_word(r.singers[2].name, name_width, gbk("一二三四五六七八九"));
  store_word(r.singers[2].id, id_width, std::string(11, '9'));
  r.singers[2].rank = -2147483647 - 1;
  char report[roster_report_capacity];
  EXPECT_EQ(std::string(report, format_roster_report(r, 2, report)),
            gbk("姓名:Alpha 编号:007 名次:2\r\n"
                "姓名:一二三四五六七八九 编号:99999999999 名次:-2147483648\r\n"));
}

TEST(RosterReport, NoSingersGiveNoBytes) {
  roster r{};
  char report[roster_report_capacity];
  EXPECT_EQ(format_roster_report(r, 0, report), 0u);
}

struct damage {
  const char* what;
  std::string bytes;
  bool utf8;  // whether it is read as a report in UTF-8
  roster_fault fault;
  std::size_t at;
  long long value;
};

TEST(RosterReport, ReadingNamesTheFirstDamagedLine) {
  using rf = roster_fault;
  std::string line = gbk("姓名:A 编号:1 名次:1\r\n");
  std::string utf8_line = "姓名:A 编号:1 名次:1\r\n";  // this source is UTF-8
  auto report = [](const char* text) { return gbk(text); };
  const damage cases[] = {
      {"no line end", report("姓名:A 编号:1 名次:1"), false, rf::line_unended, 1, 0},
      {"a CR but no line feed at the end", line + report("姓名:A 编号:1 名次:1\r"), false,
       rf::line_unended, 2, 0},
      {"a CR alone between lines", report("姓名:A 编号:1 名次:1\r姓名:B 编号:2 名次:1\r\n"), false,
       rf::line_misshapen, 1, 0},
      {"an empty line", line + "\r\n" + line, false, rf::line_misshapen, 2, 0},
      {"an empty line at the end", line + "\r\n", false, rf::line_misshapen, 2, 0},
      {"a wrong label", line + report("姓名:B 编码:2 名次:1\r\n"), false, rf::line_misshapen, 2, 0},
      {"two blanks", report("姓名:A  编号:1 名次:1\r\n"), false, rf::line_misshapen, 1, 0},
      {"a CR inside", report("姓名:A\r 编号:1 名次:1\r\n"), false, rf::line_misshapen, 1, 0},
      {"a NUL in the name", report("姓名:A") + '\0' + report(" 编号:1 名次:1\r\n"), false,
       rf::line_misshapen, 1, 0},
      {"something after the place", report("姓名:A 编号:1 名次:1 \r\n"), false, rf::line_misshapen,
       1, 0},
      {"no place", report("姓名:A 编号:1 名次:\r\n"), false, rf::line_misshapen, 1, 0},
      {"a plus sign", report("姓名:A 编号:1 名次:+1\r\n"), false, rf::line_misshapen, 1, 0},
      {"a leading zero", report("姓名:A 编号:1 名次:01\r\n"), false, rf::line_misshapen, 1, 0},
      {"minus zero", report("姓名:A 编号:1 名次:-0\r\n"), false, rf::line_misshapen, 1, 0},
      {"a letter in the place", report("姓名:A 编号:1 名次:1a\r\n"), false, rf::line_misshapen, 1,
       0},
      {"past 32 bits", report("姓名:A 编号:1 名次:2147483648\r\n"), false, rf::line_misshapen, 1,
       0},
      {"eleven digits", report("姓名:A 编号:1 名次:10000000000\r\n"), false, rf::line_misshapen, 1,
       0},
      {"a name of 20 bytes", report("姓名:一二三四五六七八九十 编号:1 名次:1\r\n"), false,
       rf::name_too_long, 1, 0},
      {"an id of 12 bytes", report("姓名:A 编号:123456789012 名次:1\r\n"), false, rf::id_too_long,
       1, 0},
      {"a negative place", line + report("姓名:B 编号:2 名次:-2\r\n"), false, rf::place_negative, 2,
       -2},
      {"a place past any roster", line + report("姓名:B 编号:2 名次:100\r\n"), false,
       rf::place_beyond_roster, 2, 100},
      {"UTF-8 then GBK", utf8_line + line, true, rf::line_not_utf8, 2, 0},
      {"UTF-8 with a character cut off",
       utf8_line + "\xE5\xA7\x93\xE5\x90\x8D:\xE5\xBC 编号:1 名次:1\n", true, rf::line_not_utf8, 2,
       0},
      {"UTF-8 with a surrogate", "\xEF\xBB\xBF" + utf8_line + "姓名:\xED\xA0\x80 编号:1 名次:1\n",
       true, rf::line_not_utf8, 2, 0},
      {"UTF-8 without a line end", utf8_line + "姓名:B 编号:2 名次:1", true, rf::line_unended, 2,
       0},
      {"UTF-8 misshapen", utf8_line + "姓名:B 编号:2 名次:二\r\n", true, rf::line_misshapen, 2, 0},
      {"UTF-8 with a name of 20 bytes in GB18030", "姓名:一二三四五六七八九十 编号:1 名次:1\n",
       true, rf::name_too_long, 1, 0},
      {"UTF-8 with a place past any roster", utf8_line + "姓名:B 编号:2 名次:100\n", true,
       rf::place_beyond_roster, 2, 100},
  };
  for (const damage& c : cases) {
    SCOPED_TRACE(c.what);
    // A converter is what tells the reader that the bytes are UTF-8; it does not work this out
    // itself.
    roster_reading reading =
        read_roster_report(c.bytes, c.utf8 ? &native_utf8_converter() : nullptr);
    EXPECT_EQ(reading.format, roster_format::text_report);
    EXPECT_EQ(reading.fault, c.fault);
    EXPECT_EQ(reading.at, c.at);
    EXPECT_EQ(reading.value, c.value);
    EXPECT_TRUE(reading.singers.empty());
  }
}

// How a report's first bytes say it is written.
TEST(RosterReport, ItsFirstBytesSayHowAReportIsWritten) {
  // The label counts only with its colon, so 姓名 alone gives `none` in either encoding, and only at
  // the very start or, in UTF-8, right after the mark. A mark followed by the GB18030 label
  // matches neither form.
  const std::pair<std::string, report_start> cases[] = {
      {gbk("姓名:A 编号:1 名次:1\r\n"), report_start::gb18030},
      {gbk("姓名:"), report_start::gb18030},
      {"姓名:A 编号:1 名次:1\n", report_start::utf8},  // this source is UTF-8
      {"\xEF\xBB\xBF姓名:", report_start::utf8},
      {"\xEF\xBB\xBF" + gbk("姓名:"), report_start::none},
      {gbk("姓名"), report_start::none},
      {"\xE5\xA7\x93\xE5\x90\x8D", report_start::none},
      {"x" + gbk("姓名:"), report_start::none},
      {"", report_start::none},
  };
  for (const auto& [bytes, start] : cases) {
    EXPECT_EQ(report_start_of(bytes), start) << testing::PrintToString(bytes);
  }
}

}  // namespace
