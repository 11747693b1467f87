/*
 * Runs read_whole_file on files held in memory, checking its results, that bytes is emptied on
 * failure, and that no file stays open.
 */
#include "files/read_whole_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fakes.h"

namespace {

TEST(ReadWholeFile, GathersEveryPieceUpToTheLimit) {
  memory_file_reader files;
  std::string stored(70000, 'x');
  // The pattern repeats every 251 bytes, which divides neither 4095 nor 65536, so a piece lost,
  // doubled or out of order shows.
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<char>(i % 251);
  files.files["f"] = stored;
  files.files["empty"] = "";
  for (std::size_t chunk : {std::size_t{1}, std::size_t{4095}, std::size_t{1} << 20}) {
    files.chunk = chunk;
    std::string bytes;
    EXPECT_EQ(read_whole_file(files, "f", stored.size(), bytes), read_result::read);
    EXPECT_TRUE(bytes == stored) << "in pieces of " << chunk;
    // One byte under the size is refused, while the exact size above is accepted.
    EXPECT_EQ(read_whole_file(files, "f", stored.size() - 1, bytes), read_result::too_large);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(read_whole_file(files, "empty", 0, bytes), read_result::read);
    EXPECT_EQ(bytes, "");
  }
  EXPECT_EQ(files.open_files, 0);
}

TEST(ReadWholeFile, SaysWhyAFileCannotBeRead) {
  memory_file_reader files;
  files.files["f"] = "some bytes";
  files.unopenable_paths.insert("locked");
  std::string bytes = "left over";
  EXPECT_EQ(read_whole_file(files, "none", 100, bytes), read_result::missing);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(read_whole_file(files, "locked", 100, bytes), read_result::cannot_open);
  files.chunk = 4;
  // Of 10 bytes in pieces of 4: before the first, after one piece, and at the end, where all bytes
  // gathered must still be dropped.
  for (std::size_t at : {0, 4, 10}) {
    files.fail_read_at = at;
    EXPECT_EQ(read_whole_file(files, "f", 100, bytes), read_result::cannot_read) << at;
    EXPECT_EQ(bytes, "");
  }
  EXPECT_EQ(files.open_files, 0);
}

}  // namespace
