#include "rosterfiles/roster_report.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gbk.h"
#include "tests/fakes.h"

namespace {

TEST(RosterReport, OneCrLfLinePerSlot) {
  roster r{};
  store_word(r.singers[1].name, name_width, "Alpha");
  store_word(r.singers[1].id, id_width, "007");
  r.singers[1].rank = 2;
  store_word(r.singers[2].name, name_width, gbk("一二三四五六七八九"));
  store_word(r.singers[2].id, id_width, std::string(11, '9'));
  r.singers[2].rank = -2147483647 - 1;
  memory_file_system files;
  ASSERT_EQ(write_roster_report(r, 2, files, "singer.txt"), save_result::saved);
  EXPECT_EQ(files.files["singer.txt"],
            gbk("姓名:Alpha 编号:007 名次:2\r\n"
                "姓名:一二三四五六七八九 编号:99999999999 名次:-2147483648\r\n"));
}

TEST(RosterReport, NoSingersGiveAnEmptyFile) {
  roster r{};
  memory_file_system files;
  ASSERT_EQ(write_roster_report(r, 0, files, "singer.txt"), save_result::saved);
  EXPECT_EQ(files.files.at("singer.txt"), "");
}

}  // namespace
