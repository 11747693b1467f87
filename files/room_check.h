// Checks whether a file system has room for a file's new bytes before the
// file is emptied to take them. A save written in place must not empty the
// last good copy for bytes that cannot fit.
#ifndef FILES_ROOM_CHECK_H
#define FILES_ROOM_CHECK_H

#include <cstdint>

struct file_system_room {
  std::uint64_t block_size = 0;    // 0 if the file system does not say
  std::uint64_t total_blocks = 0;  // 0 if the file system does not say
  std::uint64_t free_blocks = 0;   // the blocks free for this process
};

// Whether `size` bytes fit, where the file now holds `held_bytes` of
// storage that emptying it gives back. A file system that does not say its
// size is trusted to have room.
bool has_room(const file_system_room& room, std::uint64_t held_bytes, std::uint64_t size);

#endif  // FILES_ROOM_CHECK_H
