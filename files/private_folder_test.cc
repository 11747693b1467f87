#include "files/private_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "tests/run_program.h"

namespace {

// The folder is made in TMPDIR and open to its owner alone, so that no
// other user can look into it or put a file or link there. It is removed
// with what it holds.
TEST(PrivateFolder, IsTheOwnersAloneAndGoesWithWhatItHolds) {
  scratch_folder base;
  const char* was = getenv("TMPDIR");
  std::string before = was != nullptr ? was : "";
  setenv("TMPDIR", base.path().c_str(), 1);
  std::string path;
  {
    private_folder folder;
    ASSERT_TRUE(folder.made());
    path = folder.path();
    EXPECT_EQ(path.rfind(base.path() + "/", 0), 0u) << path;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    write_file(folder / "a.xlsx", "bytes");
    EXPECT_EQ(file_bytes(path + "/a.xlsx"), "bytes");
  }
  EXPECT_EQ(folder_entries(base.path()), std::set<std::string>{});
  setenv("TMPDIR", (base / "missing").c_str(), 1);
  EXPECT_FALSE(private_folder().made());
  if (was != nullptr) {
    setenv("TMPDIR", before.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace
