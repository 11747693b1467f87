// Tests that send the built programs, at random moments of their saves,
// the signals by which a terminal or another program ends a program: SIGINT
// from Ctrl+C, SIGTERM, SIGHUP from a closed terminal, and SIGQUIT from
// Ctrl+\ at the terminal.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

using pe = program_edition;

// A session of many saves of one roster, run to its end. It holds the file
// that the session leaves, and how long it took in microseconds.
struct whole_run {
  std::string saved;
  long long microseconds = 0;
};
whole_run run_to_the_end(pe e, const std::string& typed, const std::string& name) {
  scratch_folder folder;
  auto start = std::chrono::steady_clock::now();
  program_run r = run_program(program_path(e), typed, folder.path());
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, 0);
  return {file_bytes(folder / name),
          std::chrono::duration_cast<std::chrono::microseconds>(took).count()};
}

// Runs the edition on `typed` in `folder`, and sends it `signal` after
// `microseconds` unless it has ended by then.
program_run run_signalled(pe e, const std::string& typed, const std::string& folder, int signal,
                          long long microseconds) {
  run_options options;
  options.folder = folder;
  options.signal = signal;
  options.signal_after_microseconds = microseconds;
  return run_program(program_path(e), typed, options);
}

// A program ended at any moment of its saves leaves the file as one whole
// roster (or no file, before the first save), and never a temporary file.
// A signal that comes during a save ends the program once the save is
// done. The moments are random, and CI runs this test 20 times over under
// load.
TEST(Signals, EndingAProgramAtOnceWithItsSavesLeavesOneWholeRosterAndNoTemporaryFile) {
  // A Windows program knows only Ctrl+C, which Wine makes of SIGINT.
  // SIGTERM and SIGHUP end it at once, as TerminateProcess or SIGKILL
  // would. It makes many saves, so that most moments fall after Wine has
  // started.
  const bool windows = windows_programs();
  const int saves = windows ? 200 : 40, kills = windows ? 5 : 8;
  const std::vector<int> signals =
      windows ? std::vector<int>{SIGINT} : std::vector<int>{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  const std::string typed = gbk("1 3 Alice 张三 Bob 001 002 003\n" + repeat("6\n", saves) + "7\n");
  std::mt19937_64 random(std::random_device{}());
  for (pe e : {pe::dat, pe::txt}) {
    const std::string name = e == pe::dat ? "singer.dat" : "singer.txt";
    whole_run whole = run_to_the_end(e, typed, name);
    ASSERT_NE(whole.saved, "<missing>");
    std::uniform_int_distribution<long long> moment(0, whole.microseconds);
    for (int signal : signals) {
      for (int kill = 0; kill < kills; ++kill) {
        scratch_folder folder;
        long long after = moment(random);
        program_run r = run_signalled(e, typed, folder.path(), signal, after);
        std::string where =
            name + ", signal " + std::to_string(signal) + " after " + std::to_string(after) + " µs";
        // Under Wine 10, a Windows program ended by Ctrl+C exits with
        // STATUS_CONTROL_C_EXIT, 0xC000013A, and a POSIX parent sees only
        // its low byte. Wine 8 reports the SIGINT itself.
        const int control_c_exit = 0x3A;
        EXPECT_TRUE(r.status == 0 || r.status == 128 + signal ||
                    (windows && r.status == control_c_exit))
            << where << ": " << r.status;
        // From the second save on, the roster that a save replaces is kept
        // as .bak.
        std::set<std::string> entries = folder_entries(folder.path());
        EXPECT_TRUE(entries.empty() || entries == std::set<std::string>{name} ||
                    entries == (std::set<std::string>{name, name + ".bak"}))
            << where << ": " << entries.size() << " files, " << *entries.rbegin();
        for (const std::string& entry : entries) {
          EXPECT_EQ(file_bytes(folder / entry), whole.saved) << where << ": " << entry;
        }
      }
    }
  }
}

// A save during which a signal comes is finished, and reported, before the
// signal ends the program. Each save writes a roster of its own, so the
// file tells how many saves were made, and as many 保存成功 must have been
// printed. One more may have been printed, for a save that began at the
// signal and left the file as it was; that cannot be told apart, so the
// test asks for at least as many. The moments are random, and CI runs this
// test 20 times over under load.
TEST(Signals, ASaveThatASignalComesDuringIsSaidBeforeTheProgramEnds) {
  const bool windows = windows_programs();
  const int saves = windows ? 100 : 30, kills = windows ? 5 : 8;
  const std::vector<int> signals =
      windows ? std::vector<int>{SIGINT} : std::vector<int>{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  std::string typed;
  for (int i = 1; i <= saves; ++i) typed += "1 1 N" + std::to_string(i) + " 1\n6\n";
  typed += "7\n";
  std::mt19937_64 random(std::random_device{}());
  for (pe e : {pe::dat, pe::txt}) {
    const std::string name = e == pe::dat ? "singer.dat" : "singer.txt";
    // Returns which save's roster a file holds, or 0 for none.
    auto save_in = [&](const std::string& bytes) {
      for (int i = 1; i <= saves; ++i) {
        std::string singer = "N" + std::to_string(i);
        std::string one = e == pe::dat ? roster_record(0, singer, "1")
                                       : gbk("姓名:" + singer + " 编号:1 名次:0\r\n");
        if (bytes == one) return i;
      }
      return 0;
    };
    whole_run whole = run_to_the_end(e, typed, name);
    ASSERT_EQ(save_in(whole.saved), saves);
    std::uniform_int_distribution<long long> moment(0, whole.microseconds);
    for (int signal : signals) {
      for (int kill = 0; kill < kills; ++kill) {
        scratch_folder folder;
        long long after = moment(random);
        program_run r = run_signalled(e, typed, folder.path(), signal, after);
        std::string file = file_bytes(folder / name);
        int made = file == "<missing>" ? 0 : save_in(file);
        ASSERT_TRUE(file == "<missing>" || made > 0) << name << ": " << file;
        std::string printed = utf8_from_gbk(r.output);
        std::size_t said = 0;
        for (std::size_t at = printed.find("保存成功"); at != std::string::npos;
             at = printed.find("保存成功", at + 1)) {
          ++said;
        }
        EXPECT_GE(said, static_cast<std::size_t>(made))
            << name << ", signal " << signal << " after " << after << " µs: the file holds save "
            << made << ", status " << r.status;
      }
    }
  }
}

// Under a shell's file size limit (ulimit -f) smaller than the roster, a
// save fails as it would on a full disk, and the session goes on. The
// kernel's SIGXFSZ does not end the program.
TEST(Signals, AFileSizeLimitFailsTheSaveAndTheSessionGoesOn) {
  if (windows_programs()) GTEST_SKIP() << "a Windows program has no file size limit of a shell";
  basic_save_turn turn;  // singer_basic saves into a folder that other tests use
  for (pe e : {pe::basic, pe::dat, pe::txt}) {
    scratch_folder cwd;
    std::string folder = e == pe::basic ? basic_save_folder() : cwd.path();
    std::string name = e == pe::txt ? "singer.txt" : "singer.dat";
    SCOPED_TRACE(e == pe::basic ? "singer_basic" : e == pe::dat ? "singer_dat" : "singer_txt");
    std::string program = e == pe::basic ? basic_save_program() : program_path(e);
    mkdir(folder.c_str(), 0755);
    std::string previous = "the previous roster, which must survive";
    write_file(folder + "/" + name, previous);
    run_options options;
    options.folder = cwd.path();
    options.file_size_limit = 16;  // the runner leaves SIGXFSZ to its default
    std::string save = e == pe::basic ? "5\n" : "6\n";
    program_run run = run_program(
        program, gbk("1 3 一二三四五六七八九 Bob Carol 1 2 3\n" + save + save + "4 Bob\n"),
        options);
    EXPECT_EQ(run.status, 0);
    std::string p = prompt(e);
    std::string failed = p + "写入文件失败\n" + p;
    // The query after both saves finds Bob.
    EXPECT_NE(run.output.find(gbk(failed + failed + p)), std::string::npos)
        << utf8_from_gbk(run.output);
    EXPECT_NE(run.output.find(gbk("这位选手的编号是2\n")), std::string::npos)
        << utf8_from_gbk(run.output);
    EXPECT_EQ(file_bytes(folder + "/" + name), previous);
    EXPECT_EQ(folder_entries(folder), std::set<std::string>{name});
    if (e == pe::basic) {
      for (const std::string& left : folder_entries(folder)) unlink((folder + "/" + left).c_str());
    }
  }
}

}  // namespace
