#include "files/room_check.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(RoomCheck, TheNewBytesMustFitInTheFreeBlocksAndThoseTheFileGivesBack) {
  constexpr std::uint64_t most = UINT64_MAX;
  struct {
    std::uint64_t block_size, total, free, held, size;
    bool fits;
  } cases[] = {
      {4096, 100, 1, 0, 4096, true},
      {4096, 100, 1, 0, 4097, false},  // a partial block takes a whole one
      {4096, 100, 0, 0, 1, false},
      {4096, 100, 0, 0, 0, true},         // an empty roster needs no block
      {4096, 100, 0, 8192, 8192, true},   // the file's own blocks come back
      {4096, 100, 0, 8191, 8192, false},  // only its whole blocks count
      {4096, 100, 1, 4096, 8192, true},
      {1024, 100, 3, 0, 3 * 1024, true},
      {4096, 100, most, 0, most, true},  // no sum wraps
      {4096, 100, 1, most, most, true},
      {1, 100, most - 1, 1, most, true},
      {1, 100, most - 1, 0, most, false},
      {0, 100, 0, 0, 4096, true},   // no block size: trusted to have room
      {4096, 0, 0, 0, 4096, true},  // no size at all: the same
  };
  for (const auto& c : cases) {
    file_system_room room{c.block_size, c.total, c.free};
    EXPECT_EQ(has_room(room, c.held, c.size), c.fits)
        << c.free << " free blocks of " << c.block_size << ", " << c.held << " held, for "
        << c.size;
  }
}

}  // namespace
