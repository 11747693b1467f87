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
  // The ranks run 1, 3, 2 against slots 1, 2, 3, so records written in rank order would fail the
  // comparison.
  const int ranks[] = {0, 1, 3, 2};
  for (int s = 1; s <= 3; ++s) {
    store_word(r.singers[s].name, name_width, names[s]);
    store_word(r.singers[s].id, id_width, ids[s]);
    r.singers[s].rank = ranks[s];
  }
  char bytes[roster_file_capacity];
  std::size_t size = encode_roster_file(r, 3, bytes);
  EXPECT_EQ(std::string(bytes, size), roster_record(1, "Alice", "001") +
                                          roster_record(3, "Bob", "002") +
                                          roster_record(2, "Carol", "003"));
  EXPECT_EQ(encode_roster_file(r, 0, bytes), 0u);
}

TEST(RosterFile, RanksAreLittleEndianAndFieldsFullWidth) {
  roster r{};
  // The four bytes all differ, so any wrong order shows. The texts of 19 and 11 characters are the
  // longest that leave room for a NUL.
  r.singers[1].rank = 0x01020304;
  store_word(r.singers[1].name, name_width, std::string(19, 'n'));
  store_word(r.singers[1].id, id_width, std::string(11, 'i'));
  r.singers[2].rank = -2;
  char bytes[roster_file_capacity];
  ASSERT_EQ(encode_roster_file(r, 2, bytes), 72u);
  EXPECT_EQ(std::string(bytes, 36),
            std::string("\4\3\2\1", 4) + std::string(19, 'n') + '\0' + std::string(11, 'i') + '\0');
  // -2 is 0xFFFFFFFE, lowest byte first. The encoder writes such a rank as it stands, though
  // decoding refuses it as a negative place.
  EXPECT_EQ(std::string(bytes + 36, 4), "\xFE\xFF\xFF\xFF");
}

TEST(RosterFile, AFullRosterFits) {
  roster r{};
  for (int s = 1; s <= max_singers; ++s) r.singers[s].rank = s;
  memory_file_system files;
  ASSERT_EQ(write_roster_file(r, max_singers, files, "singer.dat"), save_result::saved);
  EXPECT_EQ(files.files["singer.dat"].size(), 36u * 99u);
}

TEST(RosterFile, BytesAfterAFieldsNulCarryNoMeaning) {
  std::string bytes = roster_record(1, "Alice", "001");
  // Alice takes offsets 4 to 8 and its NUL offset 9, so offset 10 is the first byte after the
  // name's end; offset 35 is the last byte of the id field.
  bytes[4 + 6] = 'x';
  bytes[35] = '\xFF';
  roster_reading reading = decode_roster_file(bytes);
  ASSERT_EQ(reading.fault, roster_fault::none);
  ASSERT_EQ(reading.singers.size(), 1u);
  EXPECT_EQ(field_text(reading.singers[0].name, name_width), "Alice");
  EXPECT_EQ(field_text(reading.singers[0].id, id_width), "001");
}

// Makes a record whose name field is `name`, not padded and not checked.
std::string raw_record(std::string name, std::string id, char rank = 0) {
  // Shorter text gets NULs up to the field's width, but a name of 20 bytes or an id of 12 gets
  // none, which is how the cases without a NUL are made.
  name.resize(name_width, '\0');
  id.resize(id_width, '\0');
  return std::string(1, rank) + std::string(3, '\0') + name + id;
}

// `at` counts records from 1 and is 0 when the size itself is wrong; `value` is the size or the
// refused place, else 0.
struct damage {
  const char* what;
  std::string bytes;
  roster_fault fault;
  std::size_t at;
  long long value;
};

TEST(RosterFile, DecodingNamesTheFirstDamagedRecord) {
  using rf = roster_fault;
  std::string good = roster_record(1, "A", "1");
  const damage cases[] = {
      {"one byte more", good + "x", rf::size_not_whole_records, 0, 37},
      {"one byte less", good.substr(1), rf::size_not_whole_records, 0, 35},
      {"a binary file cut short", good + good.substr(0, 30), rf::size_not_whole_records, 0, 66},
      {"a name filling its field", good + raw_record(std::string(20, 'A'), "2"),
       rf::name_without_nul, 2, 0},
      {"an id filling its field", raw_record("A", std::string(12, '1')), rf::id_without_nul, 1, 0},
      {"a name with a blank", raw_record("A B", "1"), rf::name_with_space, 1, 0},
      {"a name with a line feed", raw_record("A\n", "1"), rf::name_with_space, 1, 0},
      {"an id with a tab", raw_record("A", "1\t2"), rf::id_with_space, 1, 0},
      {"a negative place", good + roster_record(-1, "B", "2"), rf::place_negative, 2, -1},
      {"the lowest place", roster_record(INT32_MIN, "B", "2"), rf::place_negative, 1, INT32_MIN},
      {"a place past any roster", good + roster_record(100, "B", "2"), rf::place_beyond_roster, 2,
       100},
  };
  for (const damage& c : cases) {
    SCOPED_TRACE(c.what);
    roster_reading reading = decode_roster_file(c.bytes);
    EXPECT_EQ(reading.format, roster_format::binary_file);
    EXPECT_EQ(reading.fault, c.fault);
    EXPECT_EQ(reading.at, c.at);
    EXPECT_EQ(reading.value, c.value);
    // Holds too where a good record came first: its singer is dropped with the rest.
    EXPECT_TRUE(reading.singers.empty());
  }
}

}  // namespace
