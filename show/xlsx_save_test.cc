#include "show/xlsx_save.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tests/fakes.h"
#include "tests/forwarding_file_system.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"

namespace {

std::vector<singer> two_singers() {
  return {saved_singer(1, "Alice", "001"), saved_singer(0, "Bob", "=1+1")};
}

// Keeps the library's work in a folder of the test's own, which must be
// left empty. TMPDIR points there while an instance lives.
class temporary_folder_at {
 public:
  explicit temporary_folder_at(const std::string& path) {
    const char* was = getenv("TMPDIR");
    // Copied before setenv runs, since changing the variable may invalidate the pointer from
    // getenv.
    if (was != nullptr) before_ = was;
    // Tells an unset TMPDIR from one set to an empty string, which before_ alone cannot do; the
    // destructor unsets the first and restores the second.
    had_ = was != nullptr;
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~temporary_folder_at() {
    if (had_) {
      setenv("TMPDIR", before_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::string before_;
  bool had_ = false;
};

// An .xlsx file is a zip archive, which starts with these four bytes. Searching backwards from
// position 0 can match only at the very start.
bool is_zip(const std::string& bytes) { return bytes.rfind("PK\x03\x04", 0) == 0; }

TEST(XlsxSave, TheWorkbookIsPutInPlaceAsARosterIsAndNothingIsLeftBehind) {
  scratch_folder folder;
  temporary_folder_at tmp(folder.path());
  memory_file_system files;
  files.files["out.xlsx"] = "the previous file";
  ASSERT_EQ(save_roster_xlsx(two_singers(), "singer.dat", "out.xlsx", files), results_file_result::saved);
  EXPECT_TRUE(is_zip(files.files["out.xlsx"]));
  EXPECT_EQ(files.files["out.xlsx.bak"], "the previous file");
  EXPECT_EQ(files.files.size(), 2u);
  EXPECT_EQ(files.steps.back(), "sync folder out.xlsx");
  EXPECT_EQ(folder_entries(folder.path()), std::set<std::string>{});
}

// When a step of the save fails, the previous file stays as it was and the
// temporary files are gone.
TEST(XlsxSave, AFailingStepLeavesThePreviousFileAndSaysWhich) {
  struct {
    const char* step;
    bool memory_file_system::*fails;
    results_file_result result;
  } const cases[] = {
      {"look", &memory_file_system::fail_look, results_file_result::cannot_open},
      {"create", &memory_file_system::fail_create, results_file_result::cannot_open},
      {"write", &memory_file_system::fail_write, results_file_result::write_failed},
      {"sync", &memory_file_system::fail_sync, results_file_result::write_failed},
      {"replace", &memory_file_system::fail_replace, results_file_result::write_failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    scratch_folder folder;
    temporary_folder_at tmp(folder.path());
    memory_file_system files;
    files.files["out.xlsx"] = "the previous file";
    files.*c.fails = true;
    EXPECT_EQ(save_roster_xlsx(two_singers(), "singer.dat", "out.xlsx", files), c.result);
    EXPECT_EQ(files.files["out.xlsx"], "the previous file");
    for (const auto& [name, bytes] : files.files) {
      EXPECT_TRUE(name == "out.xlsx" || (name == "out.xlsx.bak" && bytes == "the previous file"))
          << name;
    }
    EXPECT_EQ(folder_entries(folder.path()), std::set<std::string>{});
  }
}

TEST(XlsxSave, WrittenInPlaceAFailureSaysTheFileIsPartial) {
  scratch_folder folder;
  temporary_folder_at tmp(folder.path());
  memory_file_system files;
  files.files["out.xlsx"] = "the previous file";
  files.folder_takes_no_new_files = true;
  files.fail_write = true;
  EXPECT_EQ(save_roster_xlsx(two_singers(), "singer.dat", "out.xlsx", files),
            results_file_result::in_place_failed);
}

TEST(XlsxSave, WithoutAPrivateFolderNothingIsWritten) {
  scratch_folder folder;
  temporary_folder_at tmp(folder / "missing");
  memory_file_system files;
  files.files["out.xlsx"] = "the previous file";
  EXPECT_EQ(save_roster_xlsx(two_singers(), "singer.dat", "out.xlsx", files),
            results_file_result::no_temporary_folder);
  EXPECT_TRUE(files.steps.empty());
}

// Records the depth of held signals at each step of a memory file system.
class holding_file_system final : public forwarding_file_system {
 public:
  holding_file_system() : forwarding_file_system(files) {}
  bool look(const char* path, target& t) override {
    events.push_back("look at depth " + std::to_string(depth));
    return files.look(path, t);
  }
  void hold_signals() override {
    events.push_back("hold " + std::to_string(++depth));
    files.hold_signals();
  }
  void release_signals() override {
    events.push_back("release " + std::to_string(depth--));
    files.release_signals();
  }

  memory_file_system files;
  std::vector<std::string> events;
  int depth = 0;
};

// The signals that end the program are held for the whole save, from
// before the private folder is made until the file is in place, so a
// Ctrl+C leaves no folder with a workbook behind.
TEST(XlsxSave, SignalsAreHeldFromTheWorkbookToTheFileInPlace) {
  scratch_folder folder;
  temporary_folder_at tmp(folder.path());
  holding_file_system files;
  ASSERT_EQ(save_roster_xlsx(two_singers(), "singer.dat", "out.xlsx", files), results_file_result::saved);
  EXPECT_EQ(files.events, (std::vector<std::string>{"hold 1", "hold 2", "look at depth 2",
                                                    "release 2", "release 1"}));
}

}  // namespace
