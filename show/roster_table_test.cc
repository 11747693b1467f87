#include "show/roster_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "show/text_width.h"
#include "tests/gbk.h"
#include "tests/roster_record.h"

namespace {

singer saved(int rank, const std::string& name_utf8, const std::string& id) {
  return saved_singer(rank, gbk(name_utf8), id);
}

TEST(RosterTable, ListsByPlaceWithTiesInFileOrderAndUnplacedLast) {
  std::vector<singer> singers = {saved(3, "Alice", "001"), saved(1, "张三", "002"),
                                 saved(0, "Bob", "003"),   saved(1, "一二三四五六七八九", "009"),
                                 saved(3, "X", "005"),     saved(0, "李四", "")};
  EXPECT_EQ(utf8_from_gbk(roster_table(singers)),
            "名次    姓名                编号\n"
            "1       张三                002\n"
            "1       一二三四五六七八九  009\n"
            "3       Alice               001\n"
            "3       X                   005\n"
            "未排名  Bob                 003\n"
            "未排名  李四                \n"
            "共 6 位选手\n");
}

TEST(RosterTable, ColumnsAreAsWideAsTheirWidestCell) {
  std::vector<singer> singers = {saved(1, "A", "1"), saved(2, "张B", "22")};
  EXPECT_EQ(utf8_from_gbk(roster_table(singers)),
            "名次  姓名  编号\n"
            "1     A     1\n"
            "2     张B   22\n"
            "共 2 位选手\n");
  std::vector<singer> all_unplaced = {saved(0, "Carol", "7")};
  EXPECT_EQ(utf8_from_gbk(roster_table(all_unplaced)),
            "名次    姓名   编号\n"
            "未排名  Carol  7\n"
            "共 1 位选手\n");
}

TEST(RosterTable, NoSingersGiveTheHeaderAndTheCount) {
  EXPECT_EQ(utf8_from_gbk(roster_table({})), "名次  姓名  编号\n共 0 位选手\n");
}

// A control byte in a name or id never reaches the terminal, whether it is
// an arrow key's ESC [ D, a line erase or a bell. The columns line up on
// the escaped text.
TEST(RosterTable, ControlBytesInANameOrIdAreShownEscaped) {
  singer odd{};
  odd.rank = 1;
  store_word(odd.name, name_width, "Bo\x1b[Db");
  store_word(odd.id, id_width, "\x1b[1A\x1b[2K");
  singer belled{};
  belled.rank = 2;
  store_word(belled.name, name_width, gbk("王") + "\x07\x7f");
  store_word(belled.id, id_width, "7");
  EXPECT_EQ(utf8_from_gbk(roster_table({odd, belled})),
            "名次  姓名        编号\n"
            "1     Bo\\x1b[Db   \\x1b[1A\\x1b[2K\n"
            "2     王\\x07\\x7f  7\n"
            "共 2 位选手\n");
}

// A measure that counts every byte as one column, unlike the GBK rule, so
// the padding shows that the table follows the measure it is given.
class byte_columns final : public text_width {
 public:
  std::size_t columns(std::string_view text) const override { return text.size(); }
};

TEST(RosterTable, LinesUpColumnsAsTheMeasureGivenSays) {
  singer zoe{};
  zoe.rank = 1;
  store_word(zoe.name, name_width, gb18030("Zoë"));  // six bytes: ë takes four
  store_word(zoe.id, id_width, "1");
  std::vector<singer> singers = {zoe, saved(2, "张三", "22")};
  EXPECT_EQ(utf8_from_gb18030(roster_table(singers, byte_columns())),
            "名次  姓名    编号\n"
            "1     Zoë  1\n"
            "2     张三    22\n"
            "共 2 位选手\n");
  // By the GBK rule ë is two columns, as wide as 三.
  EXPECT_EQ(utf8_from_gb18030(roster_table(singers, gbk_text_width())),
            "名次  姓名  编号\n"
            "1     Zoë  1\n"
            "2     张三  22\n"
            "共 2 位选手\n");
}

}  // namespace
