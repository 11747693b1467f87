// Tests every program's --help and --version, and the command lines that
// the programs refuse, which they answer as GNU programs do. The answers are
// compared byte for byte, in the C locale (GBK) and on a UTF-8 terminal.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

struct program {
  std::string path;
  std::string name;
  std::string usage;  // UTF-8
};

std::vector<program> contest_programs() {
  std::string basic_save_path = windows_programs() ? "C:\\singer.dat" : "/singer.dat";
  return {
      {program_path(pe::basic), "singer_basic", contest_usage(pe::basic, basic_save_path)},
      {program_path(pe::dat), "singer_dat", contest_usage(pe::dat)},
      {program_path(pe::txt), "singer_txt", contest_usage(pe::txt)},
  };
}

std::vector<program> all_programs() {
  std::vector<program> all = contest_programs();
  all.push_back({show_program_path(), "singer_show", show_usage()});
  return all;
}

struct answer {
  int status;
  std::string printed;  // UTF-8, each line feed as the platform prints it
  std::string errors;   // the same
};

program_run run_in(const std::string& locale, const std::string& path,
                   const std::vector<std::string>& arguments, const std::string& typed,
                   const std::string& folder) {
  run_options options;
  options.folder = folder;
  options.locale = locale;
  options.arguments = arguments;
  return run_program(path, typed, options);
}

// Expects `p`, given `arguments` (in ASCII) and with `typed` on standard
// input, to answer `expected`. In the C locale the answer is in GBK (or, in
// the utf8. run, it comes from a UTF-8 terminal and is converted back). For
// the native programs, the answer under C.UTF-8 is in UTF-8. The program
// must also leave its folder empty.
void expect_answer(const program& p, const std::vector<std::string>& arguments,
                   const answer& expected, const std::string& typed = "") {
  std::string line = p.name;
  for (const std::string& a : arguments) line += " " + a;
  SCOPED_TRACE(line);
  scratch_folder folder;
  program_run run = run_in("C", p.path, arguments, gbk(typed), folder.path());
  EXPECT_EQ(run.status, expected.status);
  EXPECT_EQ(utf8_from_gbk(run.output), expected.printed);
  EXPECT_TRUE(run.output == gbk(expected.printed)) << "the GBK bytes differ";
  EXPECT_EQ(utf8_from_gbk(run.errors), expected.errors);
  EXPECT_TRUE(run.errors == gbk(expected.errors)) << "the GBK bytes differ";
  if (!windows_programs()) {
    SCOPED_TRACE("C.UTF-8");
    run = run_in("C.UTF-8", p.path, arguments, typed, folder.path());
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.output, expected.printed);
    EXPECT_EQ(run.errors, expected.errors);
  }
  EXPECT_EQ(folder_entries(folder.path()), std::set<std::string>{});
}

TEST(ProgramOptions, HelpPrintsTheUsageOnStandardOutput) {
  for (const program& p : all_programs()) {
    expect_answer(p, {"--help"}, {0, as_printed(p.usage), ""});
  }
}

TEST(ProgramOptions, VersionPrintsTheNameAndTheProjectsVersion) {
  for (const program& p : all_programs()) {
    expect_answer(p, {"--version"}, {0, as_printed(p.name + " (singer) " SINGER_VERSION "\n"), ""});
  }
}

// What is typed to a contest. Were the contest started, it would print the
// banner, the menu and prompts, and save singer.dat or singer.txt in the
// folder.
const char contest_saving[] = "1 1 A 1\n5\n6\n7\n";

TEST(ProgramOptions, AContestProgramGivenAnyOtherArgumentSaysSoAndStartsNoContest) {
  struct {
    std::vector<std::string> arguments;
    std::string said;  // after "<program>: "
  } const cases[] = {
      {{"-x"}, "未知的选项 -x"},
      {{"--csv"}, "未知的选项 --csv"},
      {{"singer.dat"}, "多余的参数 singer.dat"},
      {{"--", "--help"}, "多余的参数 --help"},
  };
  for (const program& p : contest_programs()) {
    for (const auto& c : cases) {
      // singer_basic would save at the root, so it is given nothing to type.
      std::string typed = p.name == "singer_basic" ? "" : contest_saving;
      expect_answer(p, c.arguments, {2, "", as_printed(p.name + ": " + c.said + "\n" + p.usage)},
                    typed);
    }
  }
}

TEST(ProgramOptions, SingerShowGivenAnUnknownOptionSaysSoWithStatusOne) {
  program show = all_programs().back();
  expect_answer(show, {"-x", "singer.dat"},
                {1, "", as_printed("singer_show: 未知的选项 -x\n" + show.usage)});
}

// "--" ends the options and is not an argument itself, so the contest runs.
TEST(ProgramOptions, ADoubleDashAloneStartsTheContestAsNoArgumentDoes) {
  for (pe e : {pe::basic, pe::dat, pe::txt}) {
    scratch_folder folder;
    program_run run = run_in("C", program_path(e), {"--"}, "", folder.path());
    EXPECT_EQ(run.status, 0);
    std::string printed = as_printed(opening(e) + prompt(e));
    EXPECT_EQ(utf8_from_gbk(run.output), printed);
    EXPECT_TRUE(run.output == gbk(printed)) << "the GBK bytes differ";
    EXPECT_EQ(run.errors, "");
  }
}

// An argument not in ASCII is named in the terminal's encoding.
TEST(ProgramOptions, AnArgumentIsNamedInTheTerminalsEncoding) {
  if (windows_programs()) GTEST_SKIP() << "a Windows program takes no locale";
  program dat = contest_programs()[1];
  scratch_folder folder;
  std::string said = "singer_dat: 多余的参数 决赛.dat\n" + dat.usage;
  program_run run = run_in("C.UTF-8", dat.path, {"决赛.dat"}, "", folder.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, said);
  // POSIX is the C locale by its other name, which the utf8. run leaves as
  // it is. There the argument is GBK.
  run = run_in("POSIX", dat.path, {gbk("决赛.dat")}, "", folder.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.errors == gbk(said)) << utf8_from_gbk(run.errors);
}

}  // namespace
