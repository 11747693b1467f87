/*
 * Compares whole blocks, counting the file's own only when the free ones fall short.
 */
#include "files/room_check.h"

bool has_room(const file_system_room& room, std::uint64_t held_bytes, std::uint64_t size) {
  if (room.block_size == 0 || room.total_blocks == 0) return true;
  std::uint64_t needed = size / room.block_size + (size % room.block_size != 0 ? 1 : 0);
  if (needed <= room.free_blocks) return true;
  // Here needed exceeds free_blocks, so the subtraction cannot wrap; adding free and held blocks
  // could.
  return needed - room.free_blocks <= held_bytes / room.block_size;
}
