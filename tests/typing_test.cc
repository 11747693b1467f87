// Tests of the operator's typing at a real terminal, as it really comes:
// answers past the last one on a line, keys that send escape sequences, the
// ways to quit with work unsaved, and long pastes after a refused answer.
// None of them may silently shift, lose or run anything. On POSIX the
// programs run on a pseudo-terminal, either raw or with its lines edited
// and Ctrl+C sending SIGINT. The Windows programs, which Wine runs on such
// a pseudo-terminal, get a real console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

const char dropped[] = "本行多余的输入已作废：";
const char asked[] = "名单还没有保存，确定不保存就退出吗？(y/n)";

// Makes each line end what the terminal's Enter key sends. At a Windows
// console that is CR, which Wine turns into CR LF.
std::string enter_keys(std::string typed) {
  if (!windows_programs()) return typed;
  for (char& c : typed) {
    if (c == '\n') c = '\r';
  }
  return typed;
}

// Returns what a console shows, from what Wine draws on the terminal: the
// text with its control sequences and carriage returns taken out. Elsewhere
// it returns what was printed.
std::string shown(const std::string& drawn) {
  if (!windows_programs()) return drawn;
  std::string text;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i] == '\x1b' && i + 1 < drawn.size() && drawn[i + 1] == '[') {
      i += 2;
      while (i < drawn.size() && !(drawn[i] >= 0x40 && drawn[i] <= 0x7E)) ++i;
    } else if (drawn[i] == '\x1b' && i + 1 < drawn.size() && drawn[i + 1] == ']') {
      while (i < drawn.size() && drawn[i] != '\a') ++i;
    } else if (drawn[i] != '\r') {
      text += drawn[i];
    }
  }
  return text;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Runs the edition on a UTF-8 pseudo-terminal. It types `typed`, and then
// each turn once that turn's cue is shown.
program_run at_terminal(pe e, const std::string& typed, const std::string& folder,
                        std::vector<typing_turn> turns = {}, bool line_editing = false,
                        bool line_by_line = false) {
  run_options options;
  options.folder = folder;
  options.terminal = true;
  options.locale = "C.UTF-8";
  options.line_editing = line_editing;
  options.line_by_line = line_by_line;
  for (typing_turn& turn : turns) turn.typed = enter_keys(turn.typed);
  options.turns = std::move(turns);
  return run_program(program_path(e), enter_keys(typed), options);
}

// Each line is typed once the one before has been answered. The lines hold
// one extra score on singer 1's line, and leftovers after an entry's last
// id, after a singer's tenth score and after an appended singer's score.
// Each leftover is thrown away and quoted back. Nothing shifts, and no
// leftover runs as keys: 87 would run as 8 and then 7, the quit, 005 as the
// append, and 0120000000000 as a new entry.
TEST(Typing, AnswersPastTheLastOnTheirLineAreDroppedAndNeverRunAsKeys) {
  const std::string p = prompt(pe::dat);
  scratch_folder folder;
  program_run run =
      at_terminal(pe::dat,
                  "1 3 A B C 1 2 3 005\n2\n1 2 3 4 5 6 7 8 9 10 11\n" + repeat("20 ", 10) + "\n" +
                      repeat("30 ", 10) + "87\n5 1 D 4 9.5 0120000000000\n3\n6\n7\n",
                  folder.path(), {}, false, true);
  EXPECT_EQ(run.status, 0);
  const std::string screen = shown(run.output);
  for (const char* rest : {"005", "11", "87", "0120000000000"}) {
    EXPECT_EQ(count_of(screen, dropped + std::string(rest) + "\n"), 1u) << rest << "\n" << screen;
  }
  EXPECT_NE(screen.find("第1个选手的平均的分是           5.50\n"
                        "第2个选手的平均的分是          20.00\n"
                        "第3个选手的平均的分是          30.00\n"),
            std::string::npos)
      << screen;
  EXPECT_EQ(count_of(screen, append_count_prompt), 1u);
  EXPECT_EQ(count_of(screen, count_prompt), 1u);
  EXPECT_EQ(file_bytes(folder / "singer.dat"),
            roster_record(4, "A", "1") + roster_record(2, "B", "2") + roster_record(1, "C", "3") +
                roster_record(3, "D", "4"));
  if (!windows_programs()) {
    EXPECT_EQ(run.output, opening(pe::dat) + p + entry + dropped + "005\n" + p + p + judges(1) +
                              dropped + "11\n" + judges(2) + judges(3) + dropped + "87\n" +
                              separator + p + p + appending + dropped + "0120000000000\n" + p + p +
                              "第1个选手的平均的分是           5.50\n"
                              "第2个选手的平均的分是          20.00\n"
                              "第3个选手的平均的分是          30.00\n" +
                              separator + "C是第1 得分为          30.00\n" + separator +
                              "B是第2 得分为          20.00\n" + separator +
                              "D是第3 得分为           9.50\n" + separator +
                              "A是第4 得分为           5.50\n" + separator + p + p + saved + p + p);
  }
}

// The keys that send escape sequences in xterm, VT220, rxvt and the Linux
// console are typed at the command prompt of every edition, and none of
// them runs a command. Wine's console reads xterm's and VT220's sequences
// as keys, which a Windows program never sees as characters. The others it
// passes on as the characters they look like, so they are left out under
// Wine.
TEST(Typing, AKeyThatSendsAnEscapeSequenceRunsNothingInAnyEdition) {
  const bool windows = windows_programs();
  std::vector<std::string> keys = {
      "\x1b[6~",  "\x1b[5~",  "\x1b[1~", "\x1b[4~", "\x1b[2~", "\x1b[3~",   "\x1b[15~", "\x1b[17~",
      "\x1b[20~", "\x1b[24~", "\x1bOP",  "\x1bOS",  "\x1b[A",  "\x1b[1;5B", "\x1b[H",   "\x1bOF",
  };
  if (!windows) {
    for (const char* more :
         {"\x1b[7~", "\x1b[8~", "\x1b[11~", "\x1b[[A", "\x1b[[E", "\x1b[11^", "\x1b[2$", "\x1b"}) {
      keys.push_back(more);
    }
  }
  std::string typed;
  for (const std::string& key : keys) typed += key + "\n";
  if (!windows) typed += "\x81\x36\n";  // a cut-off character, as GBK bytes in the C locale
  for (pe e : {pe::basic, pe::dat, pe::txt}) {
    SCOPED_TRACE(prompt(e));
    const std::string quit = e == pe::basic ? "6\n" : "7\n";
    scratch_folder folder;
    run_options options;
    options.folder = folder.path();
    options.terminal = true;
    options.locale = windows ? "C.UTF-8" : "C";
    options.line_by_line = true;
    program_run run = run_program(program_path(e), enter_keys(typed + quit), options);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(folder_entries(folder.path()).empty());
    if (windows) {
      // The console takes the keys itself. The program sees at most the
      // line ends, and shows nothing but its prompt.
      const std::string screen = shown(run.output);
      EXPECT_EQ(count_of(screen, "请输入"), count_of(screen, "请输入操作名")) << screen;
      continue;
    }
    std::string prompts;
    for (std::size_t i = 0; i < 2 * keys.size() + 2; ++i) prompts += gbk(prompt(e));
    EXPECT_EQ(run.output, gbk(opening(e) + prompt(e)) + prompts);
  }
}

// When there is work that no save has written, the quit key, Ctrl+D
// (Ctrl+Z then Enter at a Windows console) and Ctrl+C each ask first. Any
// answer but y goes back to the prompt, and y quits. Ctrl+C at the question
// quits too. With nothing unsaved, each of them quits at once.
TEST(Typing, QuittingWithUnsavedWorkAsksFirst) {
  const bool windows = windows_programs();
  const std::string end_of_input = windows ? "\x1a\n" : "\x04";
  const struct {
    const char* how;
    std::string quit;
    bool interrupt;
  } ways[] = {{"the quit key", "7\n", false},
              {"the end of input", end_of_input, false},
              {"Ctrl+C", "\x03", true}};
  // A Windows program ended by Ctrl+C exits with STATUS_CONTROL_C_EXIT,
  // 0xC000013A, and a POSIX parent sees only its low byte.
  const int interrupted = windows ? 0x3A : 128 + 2;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    {
      scratch_folder folder;
      program_run run = at_terminal(pe::dat, "1 1 A 1\n", folder.path(),
                                    {{"请输入选手编号", way.quit},
                                     {asked, "n\n"},
                                     {"请输入操作名", way.quit},
                                     {asked, "y\n"}},
                                    true);
      EXPECT_EQ(run.status, way.interrupt ? interrupted : 0);
      const std::string screen = shown(run.output);
      EXPECT_EQ(count_of(screen, asked), 2u) << screen;
      EXPECT_TRUE(folder_entries(folder.path()).empty());
    }
    {
      // Ctrl+C at the question quits.
      scratch_folder folder;
      program_run run = at_terminal(pe::dat, "1 1 A 1\n", folder.path(),
                                    {{"请输入选手编号", way.quit}, {asked, "\x03"}}, true);
      EXPECT_EQ(run.status, interrupted);
      EXPECT_EQ(count_of(shown(run.output), asked), 1u);
    }
    for (const std::string& before : {std::string(), std::string("1 1 A 1\n6\n")}) {
      // Nothing is unsaved before any change, nor once a save has written
      // the change.
      scratch_folder folder;
      program_run run =
          at_terminal(pe::dat, before, folder.path(),
                      {{before.empty() ? "请输入操作名" : "保存成功", way.quit}}, true);
      EXPECT_EQ(run.status, way.interrupt ? interrupted : 0);
      EXPECT_EQ(count_of(shown(run.output), asked), 0u);
    }
  }
}

// However long a paste after a refused answer is, none of it is taken. The
// answer is read from what is typed once the message is shown, and the
// roster holds only that. The paste ends in digits, as a half-copied table
// might.
TEST(Typing, APasteAfterARefusalIsDroppedWholeHoweverLong) {
  for (std::size_t size : {12u << 10, 36u << 10, 100u << 10}) {
    std::string paste;
    while (paste.size() < size) paste += "1 2 3 4 5 6 7 8 9 10\n";
    paste += "1 2 3";
    for (bool line_editing : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (line_editing ? " bytes, lines edited" : " bytes, raw"));
      scratch_folder folder;
      program_run run = at_terminal(pe::dat, "1 x\n" + paste, folder.path(),
                                    {{"输入无效", "1 B 2\n6\n7\n"}}, line_editing);
      EXPECT_EQ(run.status, 0);
      const std::string screen = shown(run.output);
      EXPECT_EQ(count_of(screen, "输入无效"), 1u) << screen;
      EXPECT_EQ(count_of(screen, "请输入选手编号"), 1u) << screen;
      EXPECT_EQ(file_bytes(folder / "singer.dat"), roster_record(0, "B", "2"));
      if (windows_programs()) break;  // a console has no raw mode of its own
    }
  }
}

}  // namespace
