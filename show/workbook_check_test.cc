#include "show/workbook_check.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

#include "show/roster_sheet.h"
#include "show/roster_xlsx.h"
#include "tests/roster_record.h"
#include "tests/scratch_folder.h"

namespace {

struct member {
  std::string name;
  std::string bytes;
  int method = Z_DEFLATED;  // or 0, stored as it is
};

// Makes an archive of `members` as minizip writes one, with sizes and CRCs
// in the local headers and the central directory, and no data descriptors.
std::string archive_of(const std::vector<member>& members) {
  scratch_folder folder;
  std::string path = folder / "archive.zip";
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  EXPECT_NE(zip, nullptr);
  if (zip == nullptr) return "";
  for (const member& m : members) {
    EXPECT_EQ(zipOpenNewFileInZip64(zip, m.name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                    m.method, m.method == 0 ? 0 : Z_BEST_SPEED, 0),
              ZIP_OK);
    EXPECT_EQ(zipWriteInFileInZip(zip, m.bytes.data(), static_cast<unsigned>(m.bytes.size())),
              ZIP_OK);
    EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
  return file_bytes(path);
}

// Makes the 32-bit little-endian number at `at` one larger.
void add_one(std::string& bytes, std::size_t at) {
  for (std::size_t i = at; i < at + 4; ++i) {
    auto& byte = reinterpret_cast<unsigned char&>(bytes[i]);
    if (++byte != 0) return;
  }
}

constexpr std::size_t local_header = 30;  // then the name, the extra field, the data
constexpr std::size_t local_size = 22;    // the unpacked size's place in it
constexpr std::size_t central_size = 24;  // and in the central directory's entry

// Where the first member's data start, which is after its local header, its
// name and its extra field.
std::size_t first_data(const std::string& archive) {
  auto number = [&](std::size_t at) {
    return static_cast<unsigned char>(archive[at]) +
           (std::size_t{static_cast<unsigned char>(archive[at + 1])} << 8);
  };
  return local_header + number(26) + number(28);
}

const member types = {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"};
const member sheet = {"xl/worksheets/sheet1.xml",
                      "<worksheet><sheetData><row r=\"1\"/></sheetData></worksheet>"};

std::string written_workbook() {
  scratch_folder folder;
  std::vector<singer> singers = {saved_singer(1, "Alice", "001"), saved_singer(0, "Bob", "002")};
  std::string path = folder / "roster.xlsx";
  EXPECT_EQ(write_workbook(sheet_of(singers), "singer.dat", path, folder.path()),
            workbook_result::written);
  return file_bytes(path);
}

// Returns `bytes` with the bits of `mask` flipped in the byte at `at`.
std::string flipped(std::string bytes, std::size_t at, int mask) {
  bytes[at] = static_cast<char>(bytes[at] ^ mask);
  return bytes;
}

// An archive of one member whose local header and central directory both
// give an unpacked size one larger than its data unpack to.
std::string one_byte_short() {
  std::string archive = archive_of({{sheet.name, sheet.bytes}});
  add_one(archive, local_size);
  add_one(archive, archive.find("PK\x01\x02") + central_size);
  return archive;
}

TEST(WorkbookCheck, AWholeWorkbookPassesAndAnyFaultInItFails) {
  const std::string workbook = written_workbook();
  ASSERT_EQ(workbook.rfind("PK\x03\x04", 0), 0u);
  const std::string stored = archive_of({{sheet.name, sheet.bytes, 0}});
  struct {
    const char* what;
    std::string archive;
    bool whole;
  } const cases[] = {
      {"the library's workbook", workbook, true},
      {"its last byte cut off", workbook.substr(0, workbook.size() - 1), false},
      {"cut in half", workbook.substr(0, workbook.size() / 2), false},
      {"its first member's data changed", flipped(workbook, first_data(workbook) + 6, 0x55), false},
      {"members of our own", archive_of({types, sheet}), true},
      {"a member that is no XML, checked by its CRC alone",
       archive_of({types, {"xl/media/image1.png", "\x89PNG<"}}), true},
      // A part that the library wrote cut short, as the archive then holds
      // it: under the size and CRC of the short part.
      {"an XML member cut short", archive_of({types, {sheet.name, sheet.bytes.substr(0, 40)}}),
       false},
      {"an XML member ill-formed",
       archive_of({types, {sheet.name, "<worksheet><row></worksheet>"}}), false},
      {"an XML member empty", archive_of({types, {sheet.name, ""}}), false},
      // The member is still well-formed and stored as it is (r="1" changed
      // to r="2"), so only the CRC shows the fault.
      {"a stored member with a byte changed",
       flipped(stored, first_data(stored) + sheet.bytes.find('1'), '1' ^ '2'), false},
      // The data unpack whole but short of the size the headers give.
      // minizip stops silently, and the count read shows the fault.
      {"a member that unpacks one byte short of its size", one_byte_short(), false},
      {"no members", archive_of({}), false},
      {"no bytes", "", false},
      {"no archive", "<worksheet/>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(workbook_whole(c.archive), c.whole);
  }
}

// The members unpack to at most unpacked_limit together.
TEST(WorkbookCheck, TheMembersUnpackWithinTheLimit) {
  std::size_t half = static_cast<std::size_t>(unpacked_limit / 2);
  std::string zeros(half, '\0');
  EXPECT_TRUE(workbook_whole(archive_of({{"a.bin", zeros}, {"b.bin", zeros}})));
  EXPECT_FALSE(workbook_whole(archive_of({{"a.bin", zeros}, {"b.bin", zeros + '\0'}})));
}

}  // namespace
