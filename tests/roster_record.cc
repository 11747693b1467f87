#include "tests/roster_record.h"

#include "tests/gbk.h"

std::string roster_record_of_bytes(std::int32_t rank, std::string_view name, std::string_view id) {
  std::uint32_t bits = static_cast<std::uint32_t>(rank);
  std::string bytes;
  // Lowest byte first: rank 2 becomes 02 00 00 00.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  bytes += std::string(name) + std::string(20 - name.size(), '\0');
  bytes += std::string(id) + std::string(12 - id.size(), '\0');
  return bytes;
}

std::string roster_record(std::int32_t rank, std::string_view name_utf8, std::string_view id) {
  return roster_record_of_bytes(rank, gbk(name_utf8), id);
}

singer saved_singer(std::int32_t rank, std::string_view name, std::string_view id) {
  singer one{};
  one.rank = rank;
  store_word(one.name, name_width, name);
  store_word(one.id, id_width, id);
  return one;
}
