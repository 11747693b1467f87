// Tests answers refused on packed lines. The message says from which singer
// to type again, the rest of the line is thrown away, and nothing typed
// after the refused answer lands in the wrong place.
#include <gtest/gtest.h>

#include <string>

#include "tests/expect_dialogue.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

// One dialogue with the dat edition, each run separately from the others.
struct refusal_case {
  // Shown by SCOPED_TRACE when the case fails.
  const char* what;
  std::string typed;    // UTF-8, sent as GBK
  std::string printed;  // UTF-8, after the opening and the first prompt
  std::string file;     // singer.dat afterwards, or "<missing>"
};

// Checks both the printed text and the saved file, because an answer stored in the wrong slot
// might not show in the dialogue. Cases that go on to save end with 6, dat's save key, and the
// line feed after it accounts for the second prompt.
TEST(Refusals, ThrowAwayTheRestOfTheLineAndSayWhereToTypeAgain) {
  const std::string p = prompt(pe::dat);
  // The rank is 0 in these records because the cases that use them save without ever ranking.
  const std::string three_abc = roster_record(0, "Alice", "001") + roster_record(0, "Bob", "002") +
                                roster_record(0, "Carol", "003");
  // Stops short of the ids question, so that a refusal message about a name can be put between the
  // two.
  const std::string entered = count_prompt + std::string(names_prompt);
  // In the first case Christopher-Alexander is 21 bytes, over the limit of 19. Alice stays, Carol
  // is thrown away with the line, and "Bob Carol" fills places 2 and 3. In the packed scores, x is
  // judge 3's answer: the two nines before it stand, the next line's eight nines complete the ten,
  // and the eights typed on the refused line are typed again for the second singer. For the
  // appended score 9,5 the message says 4, being 2 entered singers plus the second appended one.
  // The file keeps slot order, whatever the ranks.
  const refusal_case cases[] = {
      {"a long name amid a line of names",
       "1 3 Alice Christopher-Alexander Carol\nBob Carol\n001 002 003\n6\n",
       entered + "姓名不能超过19个字节（约9个汉字），请从第2位选手起重新输入\n" + ids_prompt + p +
           p + saved + p + p,
       three_abc},
      {"the same with CR LF lines",
       "1 3 Alice Christopher-Alexander Carol\r\nBob Carol\r\n001 002 003\r\n6\r\n",
       entered + "姓名不能超过19个字节（约9个汉字），请从第2位选手起重新输入\n" + ids_prompt + p +
           p + saved + p + p,
       three_abc},
      {"a long id amid a line of ids", "1 3 Alice Bob Carol\n001 002-too-long-id 003\n002 003\n6\n",
       entered + ids_prompt + "编号不能超过11个字节（11个字母或数字），请从第2位选手起重新输入\n" +
           p + p + saved + p + p,
       three_abc},
      {"a long name last on its line, the ids typed after it",
       "1 2 Alice Christopher-Alexander 001 002\nBob\n001 002\n6\n",
       entered + "姓名不能超过19个字节（约9个汉字），请从第2位选手起重新输入\n" + ids_prompt + p +
           p + saved + p + p,
       roster_record(0, "Alice", "001") + roster_record(0, "Bob", "002")},
      {"a count refused with the answers after it",
       "1 100 2 Alice Bob 1 2\n2 Alice Bob\r\n1 2\n6\n",
       count_prompt + std::string("选手个数应在0到99之间\n") + entered + ids_prompt + p + p +
           saved + p + p,
       roster_record(0, "Alice", "1") + roster_record(0, "Bob", "2")},
      {"a count of a megabyte is one refused token",
       "1 " + std::string(1 << 20, '7') + "\n1 A 1\n6\n",
       count_prompt + std::string(not_an_integer) + entered + ids_prompt + p + p + saved + p + p,
       roster_record(0, "A", "1")},
      {"a count that is no integer, last on its line", "1 two\n1 A 1\n6\n",
       count_prompt + std::string(not_an_integer) + entered + ids_prompt + p + p + saved + p + p,
       roster_record(0, "A", "1")},
      {"a mistyped score amid a packed line of two singers' scores",
       "1 2 A B 1 2\n2\n9 9 x 9 9 9 9 9 9 9 8 8 8 8 8 8 8 8 8 8\n9 9 9 9 9 9 9 9\n" +
           repeat("8 ", 9) + "8\n3\n6\n",
       entered + ids_prompt + p + p + judge(1, 1) + judge(2, 1) + judge(3, 1) + not_an_integer +
           judge(3, 1) + judge(4, 1) + judge(5, 1) + judge(6, 1) + judge(7, 1) + judge(8, 1) +
           judge(9, 1) + judge(10, 1) + judges(2) + separator + p + p +
           "第1个选手的平均的分是           9.00\n第2个选手的平均的分是           8.00\n" +
           separator + "A是第1 得分为           9.00\n" + separator +
           "B是第2 得分为           8.00\n" + separator + p + p + saved + p + p,
       roster_record(1, "A", "1") + roster_record(2, "B", "2")},
      {"a mistyped appended score: its slot follows the entered singers",
       "1 2 A B 1 2\n5 3 X Y Z 7 8 9 8.5 9,5 7\n9.5 7\n3\n6\n",
       entered + ids_prompt + p + p + append_count_prompt + append_prompts +
           "分数无效，请从第4位选手起重新输入\n" + p + p +
           "第1个选手的平均的分是           0.00\n第2个选手的平均的分是           0.00\n" +
           separator + "Y是第1 得分为           9.50\n" + separator +
           "X是第2 得分为           8.50\n" + separator + "Z是第3 得分为           7.00\n" +
           separator + "A是第4 得分为           0.00\nB是第4 得分为           0.00\n" + separator +
           separator + p + p + saved + p + p,
       roster_record(4, "A", "1") + roster_record(4, "B", "2") + roster_record(2, "X", "7") +
           roster_record(1, "Y", "8") + roster_record(3, "Z", "9")},
      {"an append count out of range", "5 100 1 X 1 2\n1 X 7 8.5\n6\n",
       append_count_prompt + std::string("追加的选手个数应在0到99之间\n") + append_count_prompt +
           append_prompts + p + p + saved + p + p,
       roster_record(0, "X", "7")},
      // When the input ends while the rest of a line is being thrown away,
      // nothing follows the message.
      {"the end of input after a refused name", "1 3 Alice Christopher-Alexander Carol",
       entered + "姓名不能超过19个字节（约9个汉字），请从第2位选手起重新输入\n", "<missing>"},
      {"the end of input after a refused id", "1 2 A B 123456789012 2\r",
       entered + ids_prompt + "编号不能超过11个字节（11个字母或数字），请从第1位选手起重新输入\n",
       "<missing>"},
      {"the end of input after a refused count", "1 100 5",
       count_prompt + std::string("选手个数应在0到99之间\n"), "<missing>"},
      {"the end of input after a refused score", "1 1 A 1\n2\n9 x 9",
       entered + ids_prompt + p + p + judge(1, 1) + judge(2, 1) + not_an_integer, "<missing>"},
      {"the end of input after a refused appended score", "5 2 X Y 1 2 nan 8",
       append_count_prompt + std::string(append_prompts) + "分数无效，请从第1位选手起重新输入\n",
       "<missing>"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case: a singer.dat left by an earlier one would defeat the cases that
    // expect none.
    scratch_folder folder;
    // The opening and first prompt are the same in each case, so they are added here and the table
    // holds only what follows.
    expect_dialogue(pe::dat, c.typed, opening(pe::dat) + p + c.printed, folder.path());
    // Compares whole records, ranks included. The cases whose input ends at a refused answer never
    // reach the save key, so they expect "<missing>" in place of the file's bytes.
    EXPECT_EQ(file_bytes(folder / "singer.dat"), c.file);
  }
}

}  // namespace
