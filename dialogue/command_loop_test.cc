#include "dialogue/command_loop.h"

#include <gtest/gtest.h>

#include "tests/fakes.h"
#include "tests/gbk.h"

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
  // Before the read that brings the whole script, and before the read that
  // finds its end.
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
  // 𠮷 is 95 34 B2 35, and 81 37 81 37 another character: read byte by
  // byte, their digits would run the query, the append and the quit.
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
  // Slot 3 held C, placed 1st; a new field of two leaves it to the batch.
  memory_source source(
      "1 3 A B C 1 2 3\n2\n1 1 1 1 1 1 1 1 1 1\n0 0 0 0 0 0 0 0 0 0\n"
      "9 9 9 9 9 9 9 9 9 9\n3\n1 2 X Y 7 8\n5 1 Z 9 4.5\n4 Z\n6\n");
  memory_sink sink;
  memory_file_system files;
  roster r{};
  EXPECT_EQ(command_loop(dat_edition, r, source, sink, files), 0);
  EXPECT_EQ(r.singers[3].rank, 0);
  EXPECT_NE(sink.bytes.find(gbk("\n这位选手的名次是0\n")), std::string::npos);
  // And the saved record says so: place 0, as of any singer not yet ranked.
  const std::string& saved = files.files["singer.dat"];
  ASSERT_EQ(saved.size(), 3u * 36);
  EXPECT_EQ(saved.substr(72, 4), std::string("\0\0\0\0", 4));
}

}  // namespace
