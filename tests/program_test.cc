// Runs the built programs with bytes on standard input and compares what
// they print byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "tests/expect_dialogue.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

// The tests that loop over this expect one behaviour of basic, dat and txt alike; an edition added
// to program_edition is left out of them until it is listed here.
const pe all_editions[] = {pe::basic, pe::dat, pe::txt};

// GoogleTest builds a new fixture for each test, so each test has a scratch_folder of its own,
// while the dialogues within one test run one after another in the same folder.
class Program : public ::testing::Test {
 protected:
  // Supplies the fixture's folder to the global function of the same name. The leading :: is
  // needed: this method hides that function, and an unqualified call would find only the
  // three-argument one.
  void expect_dialogue(pe e, const std::string& typed, const std::string& printed) {
    ::expect_dialogue(e, typed, printed, folder_.path());
  }

  scratch_folder folder_;
};

// No quit key is typed here, so the end of input alone has to end the program, after a single
// prompt.
TEST_F(Program, StartsWithBannerMenuAndPromptAndEndsWithItsInput) {
  for (pe e : all_editions) expect_dialogue(e, "", opening(e) + prompt(e));
}

TEST_F(Program, IgnoresKeysThatRunNoCommand) {
  // One prompt at start, then one for each character typed.
  expect_dialogue(pe::basic, "9x 7\n", opening(pe::basic) + repeat(prompt(pe::basic), 6));
  // The idle digit differs from the basic line's because the quit keys differ: 6 ends basic, so 7
  // does nothing there, but 7 would end dat.
  expect_dialogue(pe::dat, "9x 8\n", opening(pe::dat) + repeat(prompt(pe::dat), 6));
  // CR LF counts as one key and a lone CR as another: CR LF, 0, a and CR make four keys, and the
  // prompt at the start makes five.
  expect_dialogue(pe::txt, "\r\n0a\r", opening(pe::txt) + repeat(prompt(pe::txt), 5));
}

TEST_F(Program, TheQuitKeyEndsTheProgramWhateverFollows) {
  // One prompt follows the finished entry and a second follows the line feed left behind the id,
  // which is read as a key of its own. Then 6 quits, and the 1 after it prints nothing.
  expect_dialogue(pe::basic, "1\n1\nA\n1\n6\n1\n",
                  opening(pe::basic) + prompt(pe::basic) + entry + repeat(prompt(pe::basic), 2));
  for (pe e : {pe::dat, pe::txt}) {
    expect_dialogue(e, "7\n1\n", opening(e) + prompt(e));
  }
}

// A typical contest: three singers are entered, scored, ranked and looked
// up.
const char typical_typed[] =
    "1\n3\nAlice 张三 Carol\n001 002 003\n"
    "2\n"
    "9 8 7 10 6 5 8 9 7 6\n"
    "8 8 8 8 8 8 8 8 8 8\n"
    "1 2 3 4 5 6 7 8 9 10\n"
    "3\n"
    "4\n张三\n";

// Builds what typical_typed must print; only the looked-up score's line differs between editions.
// Prompts come in pairs because the line feed after a command's last answer is itself read as a
// key. The averages are over ten judges: 9+8+7+10+6+5+8+9+7+6 = 75 gives 7.50, and 1 to 10 add up
// to 55, giving 5.50. The second singer's 8.00 therefore ranks first.
std::string typical_printed(pe e, const std::string& score_line) {
  std::string p = prompt(e);
  return opening(e) + p + entry + p + p + judges(1) + judges(2) + judges(3) + separator + p + p +
         "第1个选手的平均的分是           7.50\n"
         "第2个选手的平均的分是           8.00\n"
         "第3个选手的平均的分是           5.50\n" +
         separator + "张三是第1 得分为           8.00\n" + separator +
         "Alice是第2 得分为           7.50\n" + separator + "Carol是第3 得分为           5.50\n" +
         separator + p + p + query_prompt + score_line +
         "这位选手的编号是002\n"
         "这位选手的名次是1\n" +
         p + p;
}

TEST_F(Program, RunsAContestFromEntryToResult) {
  for (pe e : all_editions) {
    // The txt edition prints a looked-up score with six decimals, yet its averages and ranking
    // keep two decimals like the others.
    std::string score_line =
        e == pe::txt ? "这位选手的分数是8.000000\n" : "这位选手的分数是           8.00\n";
    expect_dialogue(e, typical_typed, typical_printed(e, score_line));
  }
}

TEST_F(Program, CrLfLineEndsReadAsLineFeeds) {
  std::string typed = typical_typed;
  std::string crlf;
  // The expected text stays that of the line-feed run, so a CR read as a separate key would show
  // up as an extra prompt after a command's line.
  for (char c : typed) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  expect_dialogue(pe::dat, crlf, typical_printed(pe::dat, "这位选手的分数是           8.00\n"));
}

TEST_F(Program, AnswersMayFollowTheKeyOnOneLine) {
  // In "12 A B 1 2 3 4" the 1 is the key and the 2 the count, though no space parts them. The
  // spaces before 3 and 4 are keys that run nothing, hence the doubled prompts. The 4 finds only a
  // line feed before the input ends, so its question is the last thing printed.
  pe e = pe::basic;
  std::string p = prompt(e);
  // The count follows the key on the same line. The rank command reads
  // nothing, so the next key on the line runs right after it.
  expect_dialogue(e, "12 A B 1 2 3 4\n",
                  opening(e) + p + entry + p + p +
                      "第1个选手的平均的分是           0.00\n"
                      "第2个选手的平均的分是           0.00\n" +
                      separator +
                      "A是第1 得分为           0.00\n"
                      "B是第1 得分为           0.00\n" +
                      separator + separator + p + p + query_prompt);
}

TEST_F(Program, RefusedAnswersAreAskedForAgainAndNothingIsLost) {
  // Sizes are tried on both sides of each limit, in GBK bytes: ten Chinese characters take 20 and
  // are refused, nine take 18 and pass; an id of 12 is refused and one of 11 passes. 100 and -1
  // are integers out of range, so their message differs from that for abc. The refused tenth score
  // costs only itself: judge 10 is asked again, the nine fives before it stand, and 50 / 10 gives
  // 5.00.
  pe e = pe::dat;
  std::string p = prompt(e);
  // judges(1) begins with exactly this text, line feed included. The substr below relies on that
  // to get the questions after judge 1's, which is asked three times here.
  std::string judge1 = "\n请输入评委1对歌手1的打分";
  std::string refused = "输入无效，请输入整数\n";
  // Each refused answer is on a line of its own, so that nothing after it
  // is thrown away with it.
  expect_dialogue(e,
                  "1\n100\n-1\nabc\n1\n一二三四五六七八九十\n一二三四五六七八九\n"
                  "123456789012\n12345678901\n"
                  "2 8.5\n8abc\n5 5 5 5 5 5 5 5 5 99999999999\n5\n3\n",
                  opening(e) + p + count_prompt + "选手个数应在0到99之间\n" + count_prompt +
                      "选手个数应在0到99之间\n" + count_prompt + refused + count_prompt +
                      names_prompt +
                      "姓名不能超过19个字节（约9个汉字），请从第1位选手起重新输入\n" + ids_prompt +
                      "编号不能超过11个字节（11个字母或数字），请从第1位选手起重新输入\n" + p + p +
                      judge1 + refused + judge1 + refused + judge1 +
                      judges(1).substr(judge1.size()) + refused + "请输入评委10对歌手1的打分" +
                      separator + p + p + "第1个选手的平均的分是           5.00\n" + separator +
                      "一二三四五六七八九是第1 得分为           5.00\n" + separator + p + p);
}

TEST_F(Program, AppendedSingersJoinTheRankingWithTheirTypedScore) {
  // F's 8.50 takes first place and A and B share second, so the third group is empty and two
  // separators meet. Looking up F finds its typed score, while looking up C, replaced with its
  // batch, prints no result lines.
  pe e = pe::dat;
  std::string p = prompt(e);
  // Two singers are entered, three appended, then one more appended. The
  // second batch replaces the first, so three singers are ranked.
  expect_dialogue(e, "1 2 A B 1 2\n5 3 C D E 3 4 5 1 2 3\n5 1 F 6 8.5\n3\n4 F\n4 C\n",
                  opening(e) + p + entry + p + p + appending + p + p + appending + p + p +
                      "第1个选手的平均的分是           0.00\n"
                      "第2个选手的平均的分是           0.00\n" +
                      separator + "F是第1 得分为           8.50\n" + separator +
                      "A是第2 得分为           0.00\n"
                      "B是第2 得分为           0.00\n" +
                      separator + separator + p + p + query_prompt +
                      "这位选手的分数是           8.50\n这位选手的编号是6\n"
                      "这位选手的名次是1\n" +
                      p + p + query_prompt + p + p);
}

TEST_F(Program, CountsKeepTheRosterWithin99Singers) {
  // The two limits count different singers. Entering keeps the appended ones, so its limit is 99 -
  // 2 = 97; appending replaces the earlier batch, so only the 3 entered count and its limit is 99
  // - 3 = 96. The append of 0 that follows is accepted and removes A and B, which leaves X, Y and
  // Z to be ranked.
  pe e = pe::txt;
  std::string p = prompt(e);
  // After 2 singers are appended, 97 can be entered. After 3 are entered,
  // 96 can be appended.
  expect_dialogue(e, "5 2 A B 1 2 9 8\n1 98\n3 X Y Z 1 2 3\n5 97\n0\n3\n",
                  opening(e) + p + appending + p + p + count_prompt + "选手个数应在0到97之间\n" +
                      count_prompt + names_prompt + ids_prompt + p + p +
                      "请输入追加的选手的个数\n " + "追加的选手个数应在0到96之间\n" + appending +
                      p + p +
                      "第1个选手的平均的分是           0.00\n"
                      "第2个选手的平均的分是           0.00\n"
                      "第3个选手的平均的分是           0.00\n" +
                      separator +
                      "X是第1 得分为           0.00\nY是第1 得分为           0.00\n"
                      "Z是第1 得分为           0.00\n" +
                      separator + separator + separator + p + p);
}

TEST_F(Program, ANewFieldAfterAnAppendKeepsTheAppendedSingersAfterIt) {
  // X, Y and Z average 0.00 although slots 1 to 3 held 1.00, 2.00 and 3.00 before, so a new entry
  // must clear the old scores. The three tie at third place, which leaves groups 4 and 5 empty.
  pe e = pe::dat;
  // The last scores end in "6\n" without a space before the line feed, since that space would be
  // read as a key and print one more prompt. The input stops right at the final 3, so one prompt
  // follows it, not two.
  std::string p = prompt(e);
  // Five singers are scored, two appended, then three entered. The
  // appended F and G move to slots 4 and 5, after the new field, and D and
  // E are gone.
  expect_dialogue(
      e,
      "1 5 A B C D E 1 2 3 4 5\n2\n" + repeat("1 ", 10) + repeat("2 ", 10) + repeat("3 ", 10) +
          repeat("9 ", 10) + repeat("6 ", 9) + "6\n3\n5 2 F G 6 7 9 8\n1 3 X Y Z 7 8 9\n3",
      opening(e) + p + entry + p + p + judges(1) + judges(2) + judges(3) + judges(4) + judges(5) +
          separator + p + p +
          "第1个选手的平均的分是           1.00\n"
          "第2个选手的平均的分是           2.00\n"
          "第3个选手的平均的分是           3.00\n"
          "第4个选手的平均的分是           9.00\n"
          "第5个选手的平均的分是           6.00\n" +
          separator + "D是第1 得分为           9.00\n" + separator +
          "E是第2 得分为           6.00\n" + separator + "C是第3 得分为           3.00\n" +
          separator + "B是第4 得分为           2.00\n" + separator +
          "A是第5 得分为           1.00\n" + separator + p + p + appending + p + p + entry + p + p +
          "第1个选手的平均的分是           0.00\n"
          "第2个选手的平均的分是           0.00\n"
          "第3个选手的平均的分是           0.00\n" +
          separator + "F是第1 得分为           9.00\n" + separator +
          "G是第2 得分为           8.00\n" + separator +
          "X是第3 得分为           0.00\n"
          "Y是第3 得分为           0.00\nZ是第3 得分为           0.00\n" +
          separator + separator + separator + p);
}

TEST_F(Program, TiesSharePlacesAndLeaveEmptyGroups) {
  // A and C both total 75, for 7.50, and share second place. D is then fourth, not third, and the
  // empty third group shows as two separators in a row.
  pe e = pe::basic;
  std::string p = prompt(e);
  expect_dialogue(e,
                  "1 4 A B C D 1 2 3 4\n2\n"
                  "7 7 8 8 7 7 8 8 7 8\n8 8 8 8 8 8 8 8 8 8\n"
                  "8 7 8 7 8 7 8 7 7 8\n6 6 6 6 6 6 6 6 6 6\n3",
                  opening(e) + p + entry + p + p + judges(1) + judges(2) + judges(3) + judges(4) +
                      separator + p + p +
                      "第1个选手的平均的分是           7.50\n"
                      "第2个选手的平均的分是           8.00\n"
                      "第3个选手的平均的分是           7.50\n"
                      "第4个选手的平均的分是           6.00\n" +
                      separator + "B是第1 得分为           8.00\n" + separator +
                      "A是第2 得分为           7.50\nC是第2 得分为           7.50\n" + separator +
                      separator + "D是第4 得分为           6.00\n" + separator + p);
}

TEST_F(Program, FinalScoresEndingInHalfAHundredthRoundUp) {
  // The means are 729, 685, 665 and 639 eighths, that is 91.125, 85.625,
  // 83.125 and 79.875, each exactly halfway between two hundredths.
  for (pe e : all_editions) {
    std::string p = prompt(e);
    std::string score_line =
        e == pe::txt ? "这位选手的分数是83.125000\n" : "这位选手的分数是          83.13\n";
    expect_dialogue(e,
                    "1 4 A B C D 1 2 3 4\n2\n"
                    "0 91 91 91 91 91 91 91 92 100\n10 85 85 85 85 85 85 85 90 99\n"
                    "0 83 83 83 83 83 83 83 84 100\n0 80 80 80 80 80 80 80 79 100\n3\n4 C\n",
                    opening(e) + p + entry + p + p + judges(1) + judges(2) + judges(3) + judges(4) +
                        separator + p + p +
                        "第1个选手的平均的分是          91.13\n"
                        "第2个选手的平均的分是          85.63\n"
                        "第3个选手的平均的分是          83.13\n"
                        "第4个选手的平均的分是          79.88\n" +
                        separator + "A是第1 得分为          91.13\n" + separator +
                        "B是第2 得分为          85.63\n" + separator +
                        "C是第3 得分为          83.13\n" + separator +
                        "D是第4 得分为          79.88\n" + separator + p + p + query_prompt +
                        score_line + "这位选手的编号是3\n这位选手的名次是3\n" + p + p);
  }
}

TEST_F(Program, ATypedFinalScoreIsShownAsTyped) {
  // 92.755 is held as the float 92.7549972..., and it is shown as if from
  // 92.755, the shortest number that reads back as that float. 8.125 and
  // 8.1251 are shown alike, but placed by their own values.
  for (pe e : {pe::dat, pe::txt}) {
    std::string p = prompt(e);
    std::string score_line =
        e == pe::txt ? "这位选手的分数是92.755000\n" : "这位选手的分数是          92.76\n";
    expect_dialogue(e, "5 4 E F G H 5 6 7 8 92.755 -0.005 8.125 8.1251\n3\n4 E\n",
                    opening(e) + p + appending + p + p + separator +
                        "E是第1 得分为          92.76\n" + separator +
                        "H是第2 得分为           8.13\n" + separator +
                        "G是第3 得分为           8.13\n" + separator +
                        "F是第4 得分为          -0.01\n" + separator + p + p + query_prompt +
                        score_line + "这位选手的编号是5\n这位选手的名次是1\n" + p + p);
  }
}

TEST_F(Program, QueriesMatchWholeNamesOnly) {
  std::string name20(20, 'a');
  for (pe e : all_editions) {
    // The scores and ranks are 0 because neither the scoring nor the ranking command has run. Each
    // space between queries is a key that runs nothing, so two prompts come before each new
    // question.
    std::string p = prompt(e);
    std::string score_line =
        e == pe::txt ? "这位选手的分数是0.000000\n" : "这位选手的分数是           0.00\n";
    // Two singers of the same name both answer. A name in another case, a
    // prefix, and a name too long to be stored match nothing.
    expect_dialogue(e, "1 3 Ann Bo Ann 1 2 3 4 Ann 4 ann 4 An 4 " + name20 + "\n",
                    opening(e) + p + entry + p + p + query_prompt + score_line +
                        "这位选手的编号是1\n这位选手的名次是0\n" + score_line +
                        "这位选手的编号是3\n这位选手的名次是0\n" + repeat(p + p + query_prompt, 3) +
                        p + p);
  }
}

TEST_F(Program, AQueryNameTooLongToBeStoredMatchesNoStoredName) {
  // The stored name is 19 bytes, the longest that fits. Sought names of 20
  // bytes and more start with it, and match nothing.
  pe e = pe::dat;
  std::string p = prompt(e);
  std::string name19(19, 'n');
  std::string typed = "1 1 " + name19 + " 1\n";
  // Were a sought name cut to 19 bytes before the comparison, each of these four would match the
  // stored one. Five questions are asked in all, and only the last, for the 19-byte name itself,
  // gets an answer.
  for (std::size_t size : {20, 21, 40, 600}) typed += "4 " + std::string(size, 'n') + "\n";
  typed += "4 " + name19 + "\n";
  expect_dialogue(e, typed,
                  opening(e) + p + entry + repeat(p + p + query_prompt, 5) +
                      "这位选手的分数是           0.00\n这位选手的编号是1\n这位选手的名次是0\n" +
                      p + p);
}

TEST_F(Program, TheEndOfInputInsideACommandEndsTheProgram) {
  // Each input stops while a different answer is awaited, and the expected text stops there too,
  // without another menu prompt.
  pe e = pe::dat;
  std::string p = prompt(e);
  std::string start = opening(e) + p;
  expect_dialogue(e, "1", start + count_prompt);
  expect_dialogue(e, "1 2 A", start + count_prompt + names_prompt);
  // The fives answer judges 1 and 2, so judge 3's question is the last thing printed and no
  // average appears.
  expect_dialogue(e, "1 1 A 1 2 5 5",
                  start + entry + p + p +
                      "\n请输入评委1对歌手1的打分请输入评委2对歌手1的打分"
                      "请输入评委3对歌手1的打分");
  expect_dialogue(e, "1 2 A B 1", start + entry);
  // The message names the singer's slot in the whole roster, not the place in the batch: with 2
  // entered, the first appended singer is number 3.
  expect_dialogue(e, "1 2 A B 1 2\n5 1 A 1 abc",
                  start + entry + p + p + appending + "分数无效，请从第3位选手起重新输入\n");
  expect_dialogue(e, "4", start + query_prompt);
}

}  // namespace
