#include "rosterfiles/roster_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fakes.h"
#include "tests/roster_record.h"

namespace {

TEST(RosterFile, HoldsOne36ByteRecordPerSlotInSlotOrder) {
  roster r{};
  const char* names[] = {"", "Alice", "Bob", "Carol"};
  const char* ids[] = {"", "001", "002", "003"};
  const int ranks[] = {0, 1, 3, 2};
  for (int s = 1; s <= 3; ++s) {
    store_word(r.singers[s].name, name_width, names[s]);
    store_word(r.singers[s].id, id_width, ids[s]);
    r.singers[s].rank = ranks[s];
  }
  char bytes[roster_file_capacity];
  std::size_t size = encode_roster_file(r, 3, bytes);
  EXPECT_EQ(std::string(bytes, size),
            roster_record(1, "Alice", "001") +
                roster_record(3, "Bob", "002") +
                roster_record(2, "Carol", "003"));
  EXPECT_EQ(encode_roster_file(r, 0, bytes), 0u);
}

TEST(RosterFile, RanksAreLittleEndianAndFieldsFullWidth) {
  roster r{};
  r.singers[1].rank = 0x01020304;
  store_word(r.singers[1].name, name_width, std::string(19, 'n'));
  store_word(r.singers[1].id, id_width, std::string(11, 'i'));
  r.singers[2].rank = -2;
  char bytes[roster_file_capacity];
  ASSERT_EQ(encode_roster_file(r, 2, bytes), 72u);
  EXPECT_EQ(std::string(bytes, 36), std::string("\4\3\2\1", 4) +
                                        std::string(19, 'n') + '\0' +
                                        std::string(11, 'i') + '\0');
  EXPECT_EQ(std::string(bytes + 36, 4), "\xFE\xFF\xFF\xFF");
}

TEST(RosterFile, AFullRosterFits) {
  roster r{};
  for (int s = 1; s <= max_singers; ++s) r.singers[s].rank = s;
  memory_file_system files;
  ASSERT_EQ(write_roster_file(r, max_singers, files, "singer.dat"),
            save_result::saved);
  EXPECT_EQ(files.files["singer.dat"].size(), 36u * 99u);
}

}  // namespace
