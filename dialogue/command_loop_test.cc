#include "dialogue/command_loop.h"

#include <gtest/gtest.h>

#include "tests/gbk.h"
#include "tests/fakes.h"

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
