// Tests entering a new field after an append. The appended singers move as
// a whole to the slots after the new field, and are listed and saved as
// appended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expect_dialogue.h"
#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

struct saved_singer {
  int rank;
  std::string name;
  std::string id;
};

// One session's input and the output expected of it. new_field may begin with a count that is
// refused, in which case refusal holds the extra prompt and message that come before the entry.
struct field_case {
  const char* what;
  std::string first_field;  // typed after key 1
  std::string new_field;    // typed after key 1 again
  std::string refusal;      // printed before the new field's entry
  std::string listing;      // what the rank command prints
  std::vector<saved_singer> saved;
};

// The new field has no scores yet, so each of its singers averages 0.00, whatever the earlier
// field held; one separator closes the block.
std::string zero_averages(int count) {
  std::string text;
  for (int s = 1; s <= count; ++s) {
    text += "第" + std::to_string(s) + "个选手的平均的分是           0.00\n";
  }
  return text + separator;
}

TEST(NewField, TheAppendedBatchMovesWholeAfterTheNewField) {
  // F and G are appended with final scores 9 and 8 and ids 6 and 7.
  const std::string after_fg = std::string("F是第1 得分为           9.00\n") + separator +
                               "G是第2 得分为           8.00\n" + separator;
  // With no scores, X, Y and Z tie behind F and G, so all three are third. A tied group prints its
  // lines together and then one separator for each singer in it, which is why the listings below
  // add two more here and three more for W to Z.
  const std::string xyz_third = std::string("X是第3 得分为           0.00\n") +
                                "Y是第3 得分为           0.00\nZ是第3 得分为           0.00\n" +
                                separator;
  // Saved order is slot order, not rank order: the new field comes first, then the batch with its
  // ranks 1 and 2.
  const std::vector<saved_singer> xyz_fg = {
      {3, "X", "7"}, {3, "Y", "8"}, {3, "Z", "9"}, {1, "F", "6"}, {2, "G", "7"}};
  // The batch of two starts after the first field and must end up after the new one: from slots 6
  // and 7 to 4 and 5, from 3 and 4 to 5 and 6, or unmoved at 4 and 5. In the last case 98 + 2
  // passes 99, so 97 is the largest count taken.
  const field_case cases[] = {
      {"5 entered, 2 appended, 3 entered: the batch moves down", "5 A B C D E 1 2 3 4 5",
       "3 X Y Z 7 8 9", "", zero_averages(3) + after_fg + xyz_third + separator + separator,
       xyz_fg},
      {"2 entered, 2 appended, 4 entered: the batch moves up",
       "2 A B 1 2",
       "4 W X Y Z 1 2 3 4",
       "",
       zero_averages(4) + after_fg + "W是第3 得分为           0.00\n" +
           "X是第3 得分为           0.00\nY是第3 得分为           0.00\n"
           "Z是第3 得分为           0.00\n" +
           separator + separator + separator + separator,
       {{3, "W", "1"}, {3, "X", "2"}, {3, "Y", "3"}, {3, "Z", "4"}, {1, "F", "6"}, {2, "G", "7"}}},
      {"3 entered, 2 appended, 3 entered: the batch stays", "3 A B C 1 2 3", "3 X Y Z 7 8 9", "",
       zero_averages(3) + after_fg + xyz_third + separator + separator, xyz_fg},
      {"a count that would pass 99 with the batch is refused", "3 A B C 1 2 3", "98\n3 X Y Z 7 8 9",
       count_prompt + std::string("选手个数应在0到97之间\n"),
       zero_averages(3) + after_fg + xyz_third + separator + separator, xyz_fg},
  };
  for (pe e : {pe::dat, pe::txt}) {
    std::string p = prompt(e);
    for (const field_case& c : cases) {
      SCOPED_TRACE(c.what);
      std::string typed = "1 " + c.first_field + "\n5 2 F G 6 7 9 8\n1 " + c.new_field + "\n3\n6\n";
      std::string records, report, shown;
      for (const saved_singer& one : c.saved) {
        records += roster_record(one.rank, one.name, one.id);
        // The same line serves twice: in GBK with CRLF for the report file, and in UTF-8 with LF
        // for the screen, where only the txt edition shows it.
        std::string line =
            "姓名:" + one.name + " 编号:" + one.id + " 名次:" + std::to_string(one.rank);
        report += gbk(line + "\r\n");
        shown += line + "\n";
      }
      std::string printed = opening(e) + p + entry + p + p + appending + p + p + c.refusal + entry +
                            p + p + c.listing + p + p + saved + (e == pe::txt ? shown : "") + p + p;
      scratch_folder folder;
      expect_dialogue(e, typed, printed, folder.path());
      if (e == pe::dat) {
        EXPECT_EQ(file_bytes(folder / "singer.dat"), records);
      } else {
        EXPECT_EQ(file_bytes(folder / "singer.txt"), report);
      }
    }
  }
}

}  // namespace
