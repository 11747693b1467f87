// The programs run on a real pseudo-terminal. On POSIX they run in a UTF-8
// locale and in the C locale. What the operator sees and types is in the
// terminal's encoding, while the roster and the saved files stay in
// GB18030 (which is GBK for every GBK character). The Windows programs,
// run by Wine on a pseudo-terminal, get a real console, as on Windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

// Runs `program` in `folder` on a new pseudo-terminal in raw mode (no echo,
// no line-end translation), under `locale`. It types `typed` first, and
// then each turn once its cue is shown.
program_run run_on_terminal(const std::string& program, const std::string& typed,
                            const std::string& folder, const char* locale,
                            std::vector<std::string> arguments = {},
                            std::vector<typing_turn> turns = {}) {
  run_options options;
  options.folder = folder;
  options.terminal = true;
  options.locale = locale;
  options.arguments = std::move(arguments);
  options.turns = std::move(turns);
  return run_program(program, typed, options);
}

// Returns what a console shows, from what Wine's console draws on the
// terminal, with the control sequences and carriage returns taken out.
// Lines longer than the console's width stay broken where it wraps them.
std::string screen_text(const std::string& drawn) {
  std::string text;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    char c = drawn[i];
    if (c == '\x1b' && i + 1 < drawn.size() && drawn[i + 1] == '[') {
      i += 2;
      while (i < drawn.size() && !(drawn[i] >= 0x40 && drawn[i] <= 0x7E)) ++i;
    } else if (c == '\x1b' && i + 1 < drawn.size() && drawn[i + 1] == ']') {
      while (i < drawn.size() && drawn[i] != '\a') ++i;
    } else if (c != '\r') {
      text += c;
    }
  }
  return text;
}

// The Windows path of a file under Wine, whose drive Z: is the root.
std::string wine_path(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

// Whether the Windows console, as this Wine gives it, has code page 54936.
bool windows_console_has_gb18030() {
  scratch_folder folder;
  program_run run = run_on_terminal("cmd", "", folder.path(), "C.UTF-8", {"/c", "chcp 54936"});
  return screen_text(run.output).find("Active code page: 54936") != std::string::npos;
}

// Returns `lines` as they are typed at a Windows console, whose Enter key
// types CR.
std::string at_console(std::string lines) {
  for (char& c : lines) {
    if (c == '\n') c = '\r';
  }
  return lines;
}

// Runs a Windows program in a cmd console, which shows the console's code
// page before and after the program. It types `typed_lines` first, and
// then each turn once its cue is shown.
program_run run_in_windows_console(pe e, const std::string& typed_lines, const std::string& folder,
                                   std::vector<typing_turn> turns = {}) {
  for (typing_turn& turn : turns) turn.typed = at_console(turn.typed);
  std::string command = "chcp & " + wine_path(program_path(e)) + " & chcp";
  return run_on_terminal("cmd", at_console(typed_lines), folder, "C.UTF-8", {"/c", command},
                         std::move(turns));
}

// The code pages that chcp showed, in order.
std::vector<std::string> code_pages_shown(const std::string& screen) {
  std::vector<std::string> pages;
  const std::string label = "Active code page: ";
  for (std::size_t at = screen.find(label); at != std::string::npos;
       at = screen.find(label, at + 1)) {
    std::size_t start = at + label.size();
    std::size_t end = screen.find_first_not_of("0123456789", start);
    pages.push_back(screen.substr(start, end - start));
  }
  return pages;
}

void expect_shown(const std::string& screen, const std::string& line) {
  EXPECT_NE(screen.find(line), std::string::npos) << "not shown: " << line << "\nscreen:\n"
                                                  << screen;
}

// A contest typed in Chinese. A ten-character name is refused, and a
// nine-character one, typed once the refusal is shown, is taken.
const std::string typed = "1 2 一二三四五六七八九十 张三\n";
const std::string refusal_cue = "重新输入";
const std::string typed_after_refusal = "一二三四五六七八九 张三 001 002\n2\n" + repeat("8 ", 9) +
                                        "8\n" + repeat("9 ", 9) + "9\n3\n4 张三\n6\n7";

std::string printed(pe e, const std::string& saved_lines) {
  std::string p = prompt(e);
  return opening(e) + p + "请输入选手的个数（少于100）请输入选手的姓名\n " +
         "姓名不能超过19个字节（约9个汉字），请从第1位选手起重新输入\n请输入选手编号\n" + p + p +
         judges(1) + judges(2) + "\n\n\n" + p + p +
         "第1个选手的平均的分是           8.00\n"
         "第2个选手的平均的分是           9.00\n\n\n\n"
         "张三是第1 得分为           9.00\n\n\n\n"
         "一二三四五六七八九是第2 得分为           8.00\n\n\n\n" +
         p + p + "请输入你要查询的选手的姓名\n" +
         (e == pe::txt ? "这位选手的分数是9.000000\n" : "这位选手的分数是           9.00\n") +
         "这位选手的编号是002\n这位选手的名次是1\n" + p + p + " 保存成功\n\n\n" + saved_lines + p +
         p;
}

const std::string report_lines =
    "姓名:一二三四五六七八九 编号:001 名次:2\n姓名:张三 编号:002 名次:1\n";
const std::string saved_records =
    roster_record(2, "一二三四五六七八九", "001") + roster_record(1, "张三", "002");
const std::string saved_report =
    gbk("姓名:一二三四五六七八九 编号:001 名次:2\r\n"
        "姓名:张三 编号:002 名次:1\r\n");

// Names with characters that GBK lacks (生僻字 above all) keep their
// GB18030 bytes. 䶮 takes two bytes, and 𠮷 and ë take four each.
const char rare_names[] = "王䶮 李𠮷 Zoë";
const std::string rare_records = roster_record_of_bytes(1, "\xCD\xF5\xFE\x9F", "1") +
                                 roster_record_of_bytes(1, "\xC0\xEE\x95\x34\xB2\x35", "2") +
                                 roster_record_of_bytes(1, "\x5A\x6F\x81\x30\x8A\x35", "3");
const std::string rare_listing =
    "王䶮是第1 得分为           0.00\n李𠮷是第1 得分为           0.00\n"
    "Zoë是第1 得分为           0.00\n";

// On Windows, the names typed at the console are stored as their GBK
// bytes and shown back, and the console's code page is left as it was.
void expect_windows_console_session() {
  for (pe e : {pe::dat, pe::txt}) {
    scratch_folder folder;
    program_run run = run_in_windows_console(e, typed, folder.path(),
                                             {{refusal_cue, typed_after_refusal + "\n"}});
    EXPECT_EQ(run.status, 0);
    std::string screen = screen_text(run.output);
    expect_shown(screen, "姓名不能超过19个字节（约9个汉字），请从第1位选手起重新输入");
    expect_shown(screen, "张三是第1 得分为           9.00");
    expect_shown(screen, "一二三四五六七八九是第2 得分为           8.00");
    expect_shown(screen, "这位选手的编号是002");
    expect_shown(screen, " 保存成功");
    if (e == pe::dat) {
      EXPECT_EQ(file_bytes(folder / "singer.dat"), saved_records);
    } else {
      expect_shown(screen, "姓名:张三 编号:002 名次:1");
      EXPECT_EQ(file_bytes(folder / "singer.txt"), saved_report);
    }
    // The program leaves the console's code page as it found it.
    std::vector<std::string> pages = code_pages_shown(screen);
    ASSERT_EQ(pages.size(), 2u) << screen;
    EXPECT_EQ(pages[0], pages[1]);
  }
}

void expect_rare_names_at_windows_console() {
  if (!windows_console_has_gb18030()) {
    GTEST_SKIP() << "this Wine has no code page 54936 (GB18030); the programs fall back "
                    "to 936, GBK, which cannot hold these names";
  }
  scratch_folder folder;
  program_run run = run_in_windows_console(
      pe::dat, "1 3 " + std::string(rare_names) + " 1 2 3\n3\n6\n7\n", folder.path());
  EXPECT_EQ(run.status, 0);
  std::string screen = screen_text(run.output);
  expect_shown(screen, "王䶮是第1 得分为           0.00");
  expect_shown(screen, "李𠮷是第1 得分为           0.00");
  expect_shown(screen, "Zoë是第1 得分为           0.00");
  EXPECT_EQ(file_bytes(folder / "singer.dat"), rare_records);
}

// On Windows, Wine's console decodes what the terminal sends, and gives
// U+FFFD for bytes that are not UTF-8. The name is refused, and what is
// typed after the message is taken.
void expect_invalid_utf8_at_windows_console() {
  scratch_folder folder;
  program_run run = run_in_windows_console(pe::dat, "1 2 \xFF\xFE\xE5 张三 1 2\n", folder.path(),
                                           {{"重新输入", "张三 李四 1 2\n6\n7\n"}});
  EXPECT_EQ(run.status, 0);
  expect_shown(screen_text(run.output), "姓名含有无效字符，请从第1位选手起重新输入");
  EXPECT_EQ(file_bytes(folder / "singer.dat"),
            roster_record(0, "张三", "1") + roster_record(0, "李四", "2"));
}

class Terminal : public ::testing::Test {};

TEST_F(Terminal, AUtf8TerminalShowsAndTakesUtf8AndTheFilesStayGbk) {
  if (windows_programs()) return expect_windows_console_session();
  scratch_folder folder;
  program_run dat = run_on_terminal(program_path(pe::dat), typed, folder.path(), "C.UTF-8", {},
                                    {{refusal_cue, typed_after_refusal}});
  EXPECT_EQ(dat.status, 0);
  EXPECT_EQ(dat.output, printed(pe::dat, ""));
  EXPECT_EQ(file_bytes(folder / "singer.dat"), saved_records);

  program_run txt = run_on_terminal(program_path(pe::txt), typed, folder.path(), "C.UTF-8", {},
                                    {{refusal_cue, typed_after_refusal}});
  EXPECT_EQ(txt.status, 0);
  EXPECT_EQ(txt.output, printed(pe::txt, report_lines));
  EXPECT_EQ(file_bytes(folder / "singer.txt"), saved_report);
}

TEST_F(Terminal, TheCLocaleGetsTheRawGbkBytes) {
  if (windows_programs()) {
    GTEST_SKIP() << "a Windows console has no locale: it always takes and shows Unicode";
  }
  scratch_folder folder;
  program_run txt = run_on_terminal(program_path(pe::txt), gbk(typed), folder.path(), "C", {},
                                    {{gbk(refusal_cue), gbk(typed_after_refusal)}});
  EXPECT_EQ(txt.status, 0);
  EXPECT_EQ(txt.output, gbk(printed(pe::txt, report_lines)));
  EXPECT_EQ(file_bytes(folder / "singer.txt"), saved_report);
}

// The roster keeps exactly what was typed. A name or id is refused and
// typed again when it holds a key that types a control character (an
// arrow key, Ctrl+Space), or bytes that are not a whole character in the
// terminal's encoding.
TEST_F(Terminal, ControlsAndBytesThatAreNoCharacterAreRefusedNotStored) {
  if (windows_programs()) return expect_invalid_utf8_at_windows_console();
  const std::string p = prompt(pe::dat);
  const std::string entry = "请输入选手的个数（少于100）请输入选手的姓名\n ";
  const std::string name_refused = entry +
                                   "姓名含有无效字符，请从第1位选手起重新输入\n请输入选手编号\n" +
                                   p + p + " 保存成功\n\n\n" + p + p;
  const std::string id_refused = entry +
                                 "请输入选手编号\n编号含有无效字符，请从第1位选手起重新输入\n" + p +
                                 p + " 保存成功\n\n\n" + p + p;
  const std::string name_again = "张三\n1\n6\n7\n";
  const std::string id_again = "1\n6\n7\n";
  struct {
    const char* what;
    const char* locale;
    bool line_editing;
    std::string typed;  // in the terminal's encoding
    bool name;          // if false, the id is refused
  } cases[] = {
      {"a byte that is no UTF-8", "C.UTF-8", false, "1 1 Bob\xFF\n", true},
      {"half a character", "C.UTF-8", false, "1 1 张\xE4\n", true},
      {"Left pressed amid a name", "C.UTF-8", false, "1 1 Bo\x1B[Db\n", true},
      {"a bidirectional control (U+202E)", "C.UTF-8", false, "1 1 Bob\xE2\x80\xAE\n", true},
      {"an id with a bidirectional isolate (U+2066)", "C.UTF-8", false, "1 1 张三 1\xE2\x81\xA6\n",
       false},
      {"four bytes that are no character", "C", false, "1 1 Bob\xE3\x32\x9A\x36\n", true},
      {"Ctrl+Space amid a name", "C.UTF-8", false, std::string("1 1 Al\0ice\n", 11), true},
      {"Ctrl+Space first", "C.UTF-8", false, std::string("1 1 \0Al\n", 8), true},
      {"what would erase lines when listed", "C.UTF-8", false, "1 1 \x1B[1A\x1B[2K\n", true},
      {"Left pressed amid an id", "C.UTF-8", false, "1 1 张三 00\x1B[D1\n", false},
      {"Backspace over a Chinese character on GBK", "C", true,
       "1 1 " + gbk("王五") + "\x7F" + gbk("六") + "\n", true},
      {"a byte that is no GBK", "C", false, "1 1 " + gbk("张三") + " 1\xFF\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool utf8 = std::string(c.locale) != "C";
    auto encoded = [&](const std::string& text) { return utf8 ? text : gbk(text); };
    scratch_folder folder;
    run_options options;
    options.folder = folder.path();
    options.terminal = true;
    options.line_editing = c.line_editing;
    options.locale = c.locale;
    options.turns = {{encoded("重新输入"), encoded(c.name ? name_again : id_again)}};
    options.timeout_seconds = 10;
    program_run run = run_program(program_path(pe::dat), c.typed, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, encoded(opening(pe::dat) + p + (c.name ? name_refused : id_refused)));
    EXPECT_EQ(file_bytes(folder / "singer.dat"), roster_record(0, "张三", "1"));
  }
}

TEST_F(Terminal, RareCharactersAreShownBackAndStoredAsGb18030) {
  if (windows_programs()) return expect_rare_names_at_windows_console();
  scratch_folder folder;
  pe e = pe::dat;
  std::string p = prompt(e);
  program_run run =
      run_on_terminal(program_path(e), "1 3 " + std::string(rare_names) + " 1 2 3\n3\n6\n7",
                      folder.path(), "C.UTF-8");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            opening(e) + p + "请输入选手的个数（少于100）请输入选手的姓名\n 请输入选手编号\n" + p +
                p +
                "第1个选手的平均的分是           0.00\n"
                "第2个选手的平均的分是           0.00\n第3个选手的平均的分是           0.00\n"
                "\n\n\n" +
                rare_listing + "\n\n\n\n\n\n\n\n\n" + p + p + " 保存成功\n\n\n" + p + p);
  EXPECT_EQ(file_bytes(folder / "singer.dat"), rare_records);
}

// The operator pastes ahead, and after a refusal types exactly what its
// message asks for. On a raw terminal the paste reaches the program in one
// read. On a terminal that edits lines it arrives line by line, and the
// rest waits in the terminal's own buffer.
struct typed_ahead_case {
  const char* what;
  std::string pasted;
  std::string cue;          // a part of the refusal message to wait for
  std::string typed_after;  // typed after the message
  std::string printed;      // what is printed after the opening and the first prompt
  std::string file;         // singer.dat afterwards
  std::string shown;        // a line of what is printed
};

std::vector<typed_ahead_case> typed_ahead_cases() {
  std::string p = prompt(pe::dat);
  auto judge = [](int judge, int singer) {
    return (judge == 1 ? "\n" : "") + std::string("请输入评委") + std::to_string(judge) + "对歌手" +
           std::to_string(singer) + "的打分";
  };
  std::string singer_1;
  for (int j = 3; j <= 10; ++j) singer_1 += judge(j, 1);
  return {
      {"a name too long amid a paste of names", "1\n3\nAlice\n欧阳娜娜娜娜娜娜娜娜娜\nCarol\n",
       "请从第2位选手起重新输入", "欧阳娜娜\nCarol\n001\n002\n003\n6\n7\n",
       "请输入选手的个数（少于100）请输入选手的姓名\n "
       "姓名不能超过19个字节（约9个汉字），请从第2位选手起重新输入\n请输入选手编号\n" +
           p + p + " 保存成功\n\n\n" + p + p,
       roster_record(0, "Alice", "001") + roster_record(0, "欧阳娜娜", "002") +
           roster_record(0, "Carol", "003"),
       "请输入选手编号"},
      {"a mistyped score amid scores typed one per line",
       "1 2 A B 1 2\n2\n8\n8\n8a\n8\n8\n8\n8\n8\n8\n8\n", "输入无效，请输入整数",
       repeat("8\n", 8) + repeat("9\n", 10) + "3\n6\n7\n",
       "请输入选手的个数（少于100）请输入选手的姓名\n 请输入选手编号\n" + p + p + judge(1, 1) +
           judge(2, 1) + judge(3, 1) + "输入无效，请输入整数\n" + singer_1 + judges(2) + "\n\n\n" +
           p + p +
           "第1个选手的平均的分是           8.00\n第2个选手的平均的分是           9.00\n"
           "\n\n\nB是第1 得分为           9.00\n\n\n\nA是第2 得分为           8.00\n\n\n\n" +
           p + p + " 保存成功\n\n\n" + p + p,
       roster_record(2, "A", "1") + roster_record(1, "B", "2"),
       "第2个选手的平均的分是           9.00"},
  };
}

// The same cases at a Windows console, whose own buffer holds what was
// typed ahead.
void expect_typed_ahead_dropped_at_windows_console() {
  for (const typed_ahead_case& c : typed_ahead_cases()) {
    SCOPED_TRACE(c.what);
    scratch_folder folder;
    program_run run =
        run_in_windows_console(pe::dat, c.pasted, folder.path(), {{c.cue, c.typed_after}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(file_bytes(folder / "singer.dat"), c.file) << screen_text(run.output);
    expect_shown(screen_text(run.output), c.shown);
  }
}

TEST_F(Terminal, WhatWasTypedAheadOfARefusalIsThrownAway) {
  if (windows_programs()) return expect_typed_ahead_dropped_at_windows_console();
  for (const typed_ahead_case& c : typed_ahead_cases()) {
    for (bool line_editing : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (line_editing ? ", lines edited" : ", raw"));
      scratch_folder folder;
      run_options options;
      options.folder = folder.path();
      options.terminal = true;
      options.line_editing = line_editing;
      options.locale = "C.UTF-8";
      options.turns = {{c.cue, c.typed_after}};
      options.timeout_seconds = 10;
      program_run run = run_program(program_path(pe::dat), c.pasted, options);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.output, opening(pe::dat) + prompt(pe::dat) + c.printed);
      EXPECT_EQ(file_bytes(folder / "singer.dat"), c.file);
    }
  }
}

}  // namespace

// The space bar of a Chinese input method types a full-width space. It
// separates answers just as a blank does, so that nothing shifts into the
// next answer's place.
TEST_F(Terminal, AFullWidthSpaceSeparatesAnswersAsABlankDoes) {
  const std::string typed = "1 2 王五　李四 1　2\n6\n7\n";
  const std::string saved = roster_record(0, "王五", "1") + roster_record(0, "李四", "2");
  if (windows_programs()) {
    scratch_folder folder;
    program_run run = run_in_windows_console(pe::dat, typed, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(file_bytes(folder / "singer.dat"), saved);
    return;
  }
  struct {
    const char* locale;
    std::string typed;
    std::string saved;
  } cases[] = {
      {"C.UTF-8", "1 2 王䶮　李𠮷 1　2\n6\n7\n",
       roster_record_of_bytes(0, "\xCD\xF5\xFE\x9F", "1") +
           roster_record_of_bytes(0, "\xC0\xEE\x95\x34\xB2\x35", "2")},
      {"C", gbk(typed), saved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    scratch_folder folder;
    program_run run = run_on_terminal(program_path(pe::dat), c.typed, folder.path(), c.locale);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(file_bytes(folder / "singer.dat"), c.saved);
  }
}

// Where the system has no code page 54936, a character that GBK lacks has
// no exact form in the roster. It is refused, and stored neither as '?'
// nor as a look-alike.
TEST_F(Terminal, ACharacterTheConsoleCannotConvertIsRefused) {
  if (!windows_programs()) {
    GTEST_SKIP() << "on POSIX every character typed has a GB18030 form; bytes that are no "
                    "character are refused (Terminal.ControlsAndBytesThatAreNoCharacterAreRefused"
                    "NotStored)";
  }
  if (windows_console_has_gb18030()) {
    GTEST_SKIP() << "this Wine has code page 54936 (GB18030), which holds every character";
  }
  scratch_folder folder;
  program_run run =
      run_in_windows_console(pe::dat, "1 1 Zoë\n", folder.path(), {{"重新输入", "Zoe 1\n6\n7\n"}});
  EXPECT_EQ(run.status, 0);
  expect_shown(screen_text(run.output), "姓名含有无效字符，请从第1位选手起重新输入");
  EXPECT_EQ(file_bytes(folder / "singer.dat"), roster_record(0, "Zoe", "1"));
}

// Ctrl+Z at the start of a line ends the input of a Windows console, as it
// does for every console program there. The program ends as it does at the
// end of input (once the operator has agreed to quit with the entry
// unsaved), and the Ctrl+Z is never taken as an answer.
TEST_F(Terminal, CtrlZAtTheStartOfALineEndsTheInputOfAWindowsConsole) {
  if (!windows_programs()) GTEST_SKIP() << "Ctrl+Z is the end of input on Windows consoles";
  scratch_folder folder;
  program_run run = run_in_windows_console(pe::dat, "1 1 张三\n\x1a\n", folder.path(),
                                           {{"确定不保存就退出吗", "y\n"}});
  EXPECT_EQ(run.status, 0);
  std::string screen = screen_text(run.output);
  expect_shown(screen, "请输入选手编号");
  EXPECT_EQ(screen.find("这位选手的编号是"), std::string::npos) << screen;
  EXPECT_EQ(code_pages_shown(screen).size(), 2u) << "the program did not end:\n" << screen;
}
