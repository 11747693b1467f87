#include "rosterfiles/roster_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "rosterfiles/roster_file.h"
#include "rosterfiles/roster_report.h"
#include "tests/gbk.h"
#include "tests/roster_record.h"

namespace {

// The text stops at the NUL, so comparisons leave the padding out.
std::string name_of(const singer& one) { return std::string(field_text(one.name, name_width)); }
std::string id_of(const singer& one) { return std::string(field_text(one.id, id_width)); }

// This name hides the global read_roster inside the namespace; the call with two arguments still
// reaches it by argument-dependent lookup on the converter's type.
roster_reading read_roster(std::string_view bytes) {
  return read_roster(bytes, native_utf8_converter());
}

TEST(RosterReader, ReadsBothFormatsOfTheSameTwoSingers) {
  std::string binary = roster_record(1, "Alice", "001") + roster_record(2, "张三", "002");
  std::string report = gbk("姓名:Alice 编号:001 名次:1\r\n姓名:张三 编号:002 名次:2\r\n");
  for (roster_format format : {roster_format::binary_file, roster_format::text_report}) {
    bool is_report = format == roster_format::text_report;
    EXPECT_EQ(looks_like_report(is_report ? report : binary), is_report);
    roster_reading reading = read_roster(is_report ? report : binary);
    ASSERT_EQ(reading.fault, roster_fault::none);
    EXPECT_EQ(reading.format, format);
    ASSERT_EQ(reading.singers.size(), 2u);
    EXPECT_EQ(reading.singers[0].rank, 1);
    EXPECT_EQ(name_of(reading.singers[0]), "Alice");
    EXPECT_EQ(id_of(reading.singers[0]), "001");
    EXPECT_EQ(reading.singers[1].rank, 2);
    // GBK is expected from both formats: neither reader turns names into UTF-8.
    EXPECT_EQ(name_of(reading.singers[1]), gbk("张三"));
    EXPECT_EQ(id_of(reading.singers[1]), "002");
  }
}

TEST(RosterReader, AnEmptyFileIsARosterOfNoSingers) {
  roster_reading reading = read_roster("");
  EXPECT_EQ(reading.fault, roster_fault::none);
  // Pins the side an empty file falls on, since having no NUL would otherwise make it a report.
  EXPECT_EQ(reading.format, roster_format::binary_file);
  EXPECT_TRUE(reading.singers.empty());
}

// Every name and id that a program can hold, once written by the programs'
// own encoders, reads back as it was.
TEST(RosterReader, WhatTheProgramsWriteReadsBackAsItWas) {
  roster r{};
  const std::string names[] = {
      gbk("一二三四五六七八九") + "X", "", "A,\"B", gbk("姓名:"), "\x81\x30\x81\x30", "\x01\xFF"};
  const std::string ids[] = {std::string(11, '9'), "", "\"", gbk("编号:"), "-", "0"};
  const int ranks[] = {6, 0, 1, 1, 3, 6};
  const int count = 6;
  for (int slot = 1; slot <= count; ++slot) {
    ASSERT_TRUE(store_word(r.singers[slot].name, name_width, names[slot - 1]));
    ASSERT_TRUE(store_word(r.singers[slot].id, id_width, ids[slot - 1]));
    r.singers[slot].rank = ranks[slot - 1];
  }
  char binary[roster_file_capacity];
  char report_bytes[roster_report_capacity];
  std::string report(report_bytes, format_roster_report(r, count, report_bytes));
  for (std::string bytes : {std::string(binary, encode_roster_file(r, count, binary)), report}) {
    roster_reading reading = read_roster(bytes);
    ASSERT_EQ(reading.fault, roster_fault::none) << "at " << reading.at;
    ASSERT_EQ(reading.singers.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(name_of(reading.singers[i]), names[i]);
      EXPECT_EQ(id_of(reading.singers[i]), ids[i]);
      EXPECT_EQ(reading.singers[i].rank, ranks[i]);
    }
  }
}

// One file, the format its bytes must select, and what that format's reader must then report.
struct choice {
  const char* what;
  std::string bytes;
  roster_format format;
  roster_fault fault;
  std::size_t at;
  long long value;
};

// Each file is read in the format its bytes show, whether it is damaged or
// not. Text, which holds no NUL while every record does, is read as a
// report. Anything else that does not begin the way a report does is read
// as records.
TEST(RosterReader, ReadsADamagedFileInTheFormatItsBytesSay) {
  using rf = roster_fault;
  const roster_format bin = roster_format::binary_file;
  const roster_format txt = roster_format::text_report;
  std::string good = roster_record(1, "A", "1");
  std::string line = gbk("姓名:A 编号:1 名次:1\r\n");
  const choice cases[] = {
      {"one byte more", good + "x", bin, rf::size_not_whole_records, 0, 37},
      {"a name with a line feed", roster_record(0, "A\n", "1"), bin, rf::name_with_space, 1, 0},
      {"a report line broken at its start", "x" + line, txt, rf::line_misshapen, 1, 0},
      {"a text of 36 bytes", std::string(35, 'x') + "\n", txt, rf::line_misshapen, 1, 0},
      {"records after a report line", line + good, txt, rf::line_unended, 2, 0},
  };
  for (const choice& c : cases) {
    SCOPED_TRACE(c.what);
    roster_reading reading = read_roster(c.bytes);
    EXPECT_EQ(reading.format, c.format);
    EXPECT_EQ(reading.fault, c.fault);
    EXPECT_EQ(reading.at, c.at);
    EXPECT_EQ(reading.value, c.value);
    EXPECT_TRUE(reading.singers.empty());
  }
}

// A report that must read without a fault; `utf8` is what the reading must say of its encoding.
struct readable {
  const char* what;
  std::string bytes;
  bool utf8;
};

// A report converted to UTF-8 (with or without a byte-order mark), or with
// its lines ending in a line feed alone, reads the same as the saved one.
TEST(RosterReader, AReportInUtf8OrWithLineFeedsAloneReadsAsSaved) {
  // The third name is 19 bytes in GB18030 but 9 * 3 + 1 = 28 in UTF-8, so it fits only if its
  // length is taken after conversion. The second has a letter that GBK lacks, hence the gb18030
  // helper in its comparison.
  const char* lines[] = {"姓名:张三 编号:001 名次:1", "姓名:Zoë 编号:002 名次:2",
                         "姓名:一二三四五六七八九X 编号:= 名次:0"};
  // `encode` is a plain function pointer; as_is can be passed because a lambda without captures
  // converts to one.
  auto joined = [&](std::string (*encode)(std::string_view), const char* end) {
    std::string bytes;
    for (const char* one : lines) bytes += encode(one) + end;
    return bytes;
  };
  auto as_is = [](std::string_view text) { return std::string(text); };
  // Line ends are judged line by line, so LF and CR LF may be mixed in one file.
  std::string mixed =
      gb18030(lines[0]) + "\n" + gb18030(lines[1]) + "\r\n" + gb18030(lines[2]) + "\n";
  const readable cases[] = {
      {"GB18030, CR LF", joined(gb18030, "\r\n"), false},
      {"GB18030, LF", joined(gb18030, "\n"), false},
      {"GB18030, both", mixed, false},
      {"UTF-8, CR LF", joined(as_is, "\r\n"), true},
      {"UTF-8, LF", joined(as_is, "\n"), true},
      {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBF" + joined(as_is, "\r\n"), true},
      {"UTF-8 with its mark, LF", "\xEF\xBB\xBF" + joined(as_is, "\n"), true},
  };
  for (const readable& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(looks_like_report(c.bytes));
    roster_reading reading = read_roster(c.bytes);
    ASSERT_EQ(reading.fault, roster_fault::none) << "at " << reading.at;
    EXPECT_EQ(reading.format, roster_format::text_report);
    EXPECT_EQ(reading.utf8, c.utf8);
    ASSERT_EQ(reading.singers.size(), 3u);
    EXPECT_EQ(name_of(reading.singers[0]), gbk("张三"));
    EXPECT_EQ(id_of(reading.singers[0]), "001");
    EXPECT_EQ(reading.singers[0].rank, 1);
    EXPECT_EQ(name_of(reading.singers[1]), gb18030("Zoë"));
    EXPECT_EQ(reading.singers[1].rank, 2);
    EXPECT_EQ(name_of(reading.singers[2]), gbk("一二三四五六七八九X"));
    EXPECT_EQ(id_of(reading.singers[2]), "=");
    EXPECT_EQ(reading.singers[2].rank, 0);
  }
}

// A converter that refuses, to test what the reader does with its answer.
class refusing_converter final : public utf8_converter {
 public:
  explicit refusing_converter(utf8_conversion answer) : answer_(answer) {}
  // Gives the same answer whatever the line holds and leaves the output string alone.
  utf8_conversion to_gb18030(std::string_view, std::string&) const override { return answer_; }

 private:
  utf8_conversion answer_;
};

TEST(RosterReader, AUtf8LineTheConverterRefusesIsNamedNeverGuessed) {
  std::string bytes = "姓名:A 编号:1 名次:1\n";
  for (auto [answer, fault] :
       {std::pair{utf8_conversion::not_utf8, roster_fault::line_not_utf8},
        std::pair{utf8_conversion::no_gb18030, roster_fault::line_unconvertible}}) {
    roster_reading reading = read_roster(bytes, refusing_converter(answer));
    EXPECT_EQ(reading.fault, fault);
    EXPECT_EQ(reading.at, 1u);
    EXPECT_TRUE(reading.singers.empty());
  }
  // A GB18030 report never goes through the converter.
  roster_reading reading = read_roster(gbk(bytes), refusing_converter(utf8_conversion::not_utf8));
  EXPECT_EQ(reading.fault, roster_fault::none);
  // The flag follows the file's own encoding, not the fact that a converter was passed in.
  EXPECT_FALSE(reading.utf8);
}

}  // namespace
