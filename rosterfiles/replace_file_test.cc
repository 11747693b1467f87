/*
 * Runs replace_file on an in-memory file system, first with nothing failing and then with one step
 * at a time made to fail. The whole file map is compared afterwards, so a leftover temporary shows
 * as plainly as a changed target.
 */
#include "rosterfiles/replace_file.h"

#include <gtest/gtest.h>

#include "tests/fakes.h"

namespace {

TEST(ReplaceFile, ReplacesTheTargetOnlyOnceEverythingIsWritten) {
  memory_file_system files;
  files.files["out"] = "old";
  ASSERT_EQ(replace_file(files, "out", "new", 3), save_result::saved);
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"out", "new"}}));
}

TEST(ReplaceFile, AFailureLeavesThePreviousFileAndNoTemporary) {
  struct {
    const char* what;
    bool memory_file_system::*step;
    save_result result;
  } cases[] = {
      {"create", &memory_file_system::fail_create, save_result::cannot_open},
      {"write", &memory_file_system::fail_write, save_result::write_failed},
      {"close", &memory_file_system::fail_close, save_result::write_failed},
      {"replace", &memory_file_system::fail_replace, save_result::write_failed},
  };
  for (const auto& c : cases) {
    memory_file_system files;
    files.files["out"] = "old";
    // The pointer to member selects the one step that fails; the file system is new in each round,
    // so no earlier failure carries over.
    files.*c.step = true;
    EXPECT_EQ(replace_file(files, "out", "new", 3), c.result) << c.what;
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"out", "old"}}))
        << c.what;
  }
}

}  // namespace
