#include "dialogue/command_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fakes.h"
#include "tests/gbk.h"
#include "tests/transcript.h"

namespace {

TEST(CommandLoop, QuitAndTheEndOfInputEndWithStatusZero) {
  for (const char* typed : {"7", "7 ignored", "", "1 2 A"}) {
    memory_source source(typed);
    memory_sink sink;
    memory_file_system files;
    EXPECT_EQ(command_loop(dat_edition, source, sink, files), 0) << typed;
  }
}

TEST(CommandLoop, AScriptedSessionWritesOnlyWhenItMustWait) {
  memory_source source("1 2 A B 1 2\n2 " + std::string(40, '5') + "\n3\n4 A\n");
  memory_sink sink;
  memory_file_system files;
  EXPECT_EQ(command_loop(dat_edition, source, sink, files), 0);
  // Once before the read that brings the whole script, and once before the
  // read that finds its end.
  EXPECT_EQ(source.reads, 2);
  EXPECT_EQ(sink.writes, 2);
}

TEST(CommandLoop, OutputThatCannotBeWrittenEndsWithStatusOne) {
  memory_source source(std::string(1 << 20, '3'));
  memory_sink sink;
  sink.fail = true;
  memory_file_system files;
  EXPECT_EQ(command_loop(txt_edition, source, sink, files), 1);
}

}  // namespace

namespace {

TEST(CommandLoop, ACharacterOfFourBytesAtThePromptIsOneKeyThatRunsNothing) {
  // 𠮷 is 95 34 B2 35, and 81 37 81 37 is another character. If they were
  // read byte by byte, their digits would run the query, the append and
  // the quit.
  const std::string typed = gb18030("𠮷") + "\x81\x37\x81\x37" + "1 1 A 1\n" + gb18030("𠮷") + "\n";
  memory_source source(typed);
  memory_sink sink;
  memory_file_system files;
  roster r{};
  EXPECT_EQ(command_loop(dat_edition, r, source, sink, files), 0);
  EXPECT_EQ(r.n, 1);  // the field entered after them
  EXPECT_EQ(r.m, 0);
  EXPECT_EQ(sink.bytes.find(gbk("请输入你要查询的选手的姓名")), std::string::npos);
  EXPECT_EQ(sink.bytes.find(gbk("请输入追加的选手的个数")), std::string::npos);
}

TEST(CommandLoop, AnAppendedSingerHasNoPlaceUntilTheNextRanking) {
  // Slot 3 held C, placed 1st. A new field of two singers leaves slot 3 to
  // the batch.
  memory_source source(
      "1 3 A B C 1 2 3\n2\n1 1 1 1 1 1 1 1 1 1\n0 0 0 0 0 0 0 0 0 0\n"
      "9 9 9 9 9 9 9 9 9 9\n3\n1 2 X Y 7 8\n5 1 Z 9 4.5\n4 Z\n6\n");
  memory_sink sink;
  memory_file_system files;
  roster r{};
  EXPECT_EQ(command_loop(dat_edition, r, source, sink, files), 0);
  EXPECT_EQ(r.singers[3].rank, 0);
  EXPECT_NE(sink.bytes.find(gbk("\n这位选手的名次是0\n")), std::string::npos);
  // The saved record says so too: place 0, as for any singer not yet
  // ranked.
  const std::string& saved = files.files["singer.dat"];
  ASSERT_EQ(saved.size(), 3u * 36);
  EXPECT_EQ(saved.substr(72, 4), std::string("\0\0\0\0", 4));
}

}  // namespace

namespace {

// Runs a session at a terminal, turn by turn. Returns what it printed, in
// UTF-8 and without the banner and menu, and how it ended.
struct terminal_run {
  std::string printed;
  int status = -1;
  roster r{};
};

terminal_run at_terminal(const edition& e, program_edition pe, std::vector<std::string> turns) {
  terminal_source source(std::move(turns));
  memory_sink sink;
  memory_file_system files;
  terminal_run run;
  run.status = command_loop(e, run.r, source, sink, files);
  std::string printed = utf8_from_gbk(sink.bytes);
  std::string start = opening(pe);
  EXPECT_EQ(printed.substr(0, start.size()), start);
  run.printed = printed.substr(start.size());
  return run;
}

// On a terminal, every answer typed on the line after the last one a
// command asks for is thrown away with a message. It is never run as keys
// (87 as 8 and the quit key, 005 as the append, 0120000000000 as a new
// entry), and never taken as the next singer's scores.
TEST(CommandLoop, OnATerminalAnswersPastTheLastOnTheirLineAreDroppedAndSaid) {
  const std::string p = prompt(program_edition::dat);
  const std::string dropped = "本行多余的输入已作废：";
  terminal_run run = at_terminal(
      dat_edition, program_edition::dat,
      {"1 2 A B 1 2 005\n", "2\n", "1 2 3 4 5 6 7 8 9 10 11\n", "5 5 5 5 5 5 5 5 5 5 87\n",
       "5 1 C 3 9.5 0120000000000\n", "4 C 7\n", "6\n", "7\n"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.r.n, 2);
  EXPECT_EQ(run.r.m, 1);
  const std::int32_t second[10] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  EXPECT_TRUE(std::equal(second, second + 10, run.r.scores[2]));
  EXPECT_EQ(run.r.scores[1][9], 10);
  EXPECT_EQ(run.printed,
            p + entry + dropped + "005\n" + p + p + judges(1) + dropped + "11\n" + judges(2) +
                dropped + "87\n" + separator + p + p + appending + dropped + "0120000000000\n" + p +
                p + query_prompt + dropped + "7\n" +
                "这位选手的分数是           9.50\n这位选手的编号是3\n这位选手的名次是0\n" + p + p +
                saved + p + p);
}

TEST(CommandLoop, ALongOrUnprintableLeftoverIsQuotedInPart) {
  const std::string p = prompt(program_edition::dat);
  terminal_run run = at_terminal(dat_edition, program_edition::dat,
                                 {gbk("1 1 A 1 张三李四王五赵六孙七 x\n"), "1 1 A 1 ab\x1b[Acd\n",
                                  gbk("1 1 A 1 　 \n"), "6\n", "7\n"});
  EXPECT_EQ(run.printed, p + entry + "本行多余的输入已作废：张三李四王五赵六…\n" + p + p + entry +
                             "本行多余的输入已作废：ab…\n" + p + p + entry +
                             // Blanks alone are handled as they always were: a prompt for each.
                             p + p + p + p + p + saved + p + p);
}

// Redirected input reads on as it always has: a script's answers are
// taken in order, whatever lines they are on.
TEST(CommandLoop, RedirectedAnswersPastTheLastAreTakenAsTheNextOnes) {
  memory_source source("1 2 A B 1 2\n2\n1 2 3 4 5 6 7 8 9 10 11\n5 5 5 5 5 5 5 5 5\n7\n");
  memory_sink sink;
  memory_file_system files;
  roster r{};
  EXPECT_EQ(command_loop(dat_edition, r, source, sink, files), 0);
  EXPECT_EQ(r.scores[2][0], 11);
  EXPECT_EQ(r.scores[2][9], 5);
}

// What one key press sends is one key, both at a terminal and from a
// script. The digits in an escape sequence run nothing, and neither do
// the digits after bytes that start no whole character.
TEST(CommandLoop, AKeyThatSendsAnEscapeSequenceRunsNothing) {
  const char* keys[] = {
      "\x1b[6~",
      "\x1b[5~",
      "\x1b[7~",
      "\x1b[1~",
      "\x1b[15~",
      "\x1b[20~",
      "\x1b[2~",
      "\x1b[3~",
      "\x1b[4~",
      "\x1b[8~",
      "\x1b[11~",
      "\x1b[24~",
      "\x1b[A",
      "\x1b[1;5D",
      "\x1bOP",
      "\x1bOS",
      "\x1bO2R",
      "\x1b[[A",
      "\x1b[[E",
      "\x1b[11^",
      "\x1b[2$",
      "\x1b[3@",
      "\x1b",
      ("\x1b" "1"),  // Alt+1: split, as "\x1b1" would be one escape
      "\x81\x36",
      "\x81",
      "\x81\x36\x81",
      "\xE3\x32\x9A\x36",  // four bytes that stand for no character
      "\x84\x31\xA5\x31",
  };
  const edition basic = basic_edition("/singer.dat");
  const struct {
    const edition& e;
    program_edition pe;
  } editions[] = {{basic, program_edition::basic},
                  {dat_edition, program_edition::dat},
                  {txt_edition, program_edition::txt}};
  for (const auto& one : editions) {
    const std::string p = prompt(one.pe);
    for (const char* key : keys) {
      SCOPED_TRACE(testing::PrintToString(std::string(key)));
      // The key, then Enter: a prompt for each, and the end of input.
      memory_source source(std::string(key) + "\n");
      memory_sink sink;
      memory_file_system files;
      roster r{};
      EXPECT_EQ(command_loop(one.e, r, source, sink, files), 0);
      EXPECT_EQ(utf8_from_gbk(sink.bytes), opening(one.pe) + p + p + p);
      EXPECT_TRUE(files.files.empty());
    }
  }
}

// On a terminal, work that no save has written is never thrown away
// without asking. The quit key, the end of input and Ctrl+C each ask
// first. Only y quits, or a second Ctrl+C or end of input at the question.
TEST(CommandLoop, OnATerminalQuittingWithUnsavedWorkAsksFirst) {
  const std::string p = prompt(program_edition::dat);
  const std::string asked = "\n名单还没有保存，确定不保存就退出吗？(y/n)";
  const char* ctrl_c = terminal_source::ctrl_c;
  const char* ctrl_d = terminal_source::ctrl_d;
  const struct {
    const char* how;
    const char* quit;
  } ways[] = {{"the quit key", "7\n"}, {"Ctrl+D", ctrl_d}, {"Ctrl+C", ctrl_c}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    const int status = std::string(way.quit) == ctrl_c ? 130 : 0;
    // Anything but y goes back to the prompt with the roster as it was.
    terminal_run run = at_terminal(dat_edition, program_edition::dat,
                                   {"1 1 A 1\n", way.quit, "n\n", way.quit, "\n", way.quit, "Y\n"});
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.r.n, 1);
    EXPECT_EQ(run.printed, p + entry + p + p + asked + p + asked + p + asked);
    // At the question, a second Ctrl+C or end of input quits.
    for (const char* again : {ctrl_c, ctrl_d}) {
      terminal_run twice =
          at_terminal(dat_edition, program_edition::dat, {"1 1 A 1\n", way.quit, again});
      EXPECT_EQ(twice.status, again == ctrl_c ? 130 : status);
      EXPECT_EQ(twice.printed, p + entry + p + p + asked);
    }
    // With nothing unsaved, it quits at once: before any change, and after
    // a save.
    terminal_run fresh = at_terminal(dat_edition, program_edition::dat, {way.quit});
    EXPECT_EQ(fresh.status, status);
    EXPECT_EQ(fresh.printed, p);
    terminal_run saved_first =
        at_terminal(dat_edition, program_edition::dat, {"1 1 A 1\n", "6\n", way.quit});
    EXPECT_EQ(saved_first.status, status);
    EXPECT_EQ(saved_first.printed, p + entry + p + p + saved + p + p);
  }
}

// A change made since the save makes it ask again. A save that failed
// leaves the work unsaved. Redirected input never asks.
TEST(CommandLoop, OnlyWhatASuccessfulSaveWroteCountsAsSaved) {
  const std::string p = prompt(program_edition::dat);
  const std::string asked = "\n名单还没有保存，确定不保存就退出吗？(y/n)";
  terminal_run changed =
      at_terminal(dat_edition, program_edition::dat,
                  {"1 1 A 1\n", "6\n", "2\n", "1 1 1 1 1 1 1 1 1 1\n", "7\n", "y\n"});
  EXPECT_NE(changed.printed.find(asked), std::string::npos);
  {
    terminal_source source({"1 1 A 1\n", "6\n", "7\n", "y\n"});
    memory_sink sink;
    memory_file_system files;
    files.fail_create = true;
    roster r{};
    EXPECT_EQ(command_loop(dat_edition, r, source, sink, files), 0);
    EXPECT_NE(utf8_from_gbk(sink.bytes).find(asked), std::string::npos);
  }
  memory_source redirected("1 1 A 1\n7\n");
  memory_sink sink;
  memory_file_system files;
  EXPECT_EQ(command_loop(dat_edition, redirected, sink, files), 0);
  EXPECT_EQ(utf8_from_gbk(sink.bytes).find("名单还没有保存"), std::string::npos);
}

}  // namespace
