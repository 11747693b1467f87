#include "rosterfiles/roster_file.h"

#include <cstdint>
#include <cstring>

namespace {

// The field's text, with every byte after it zero.
void put_text(char* out, const char* field, std::size_t width) {
  std::string_view text = field_text(field, width);
  if (text.size() == width) text.remove_suffix(1);  // keep the NUL in place
  std::memset(out, 0, width);
  std::memcpy(out, text.data(), text.size());
}

}  // namespace

std::size_t encode_roster_file(const roster& r, int extent, char* out) {
  char* at = out;
  for (int slot = 1; slot <= extent; ++slot) {
    const singer& one = r.singers[slot];
    std::uint32_t rank = static_cast<std::uint32_t>(one.rank);
    for (int byte = 0; byte < 4; ++byte) {
      at[byte] = static_cast<char>((rank >> (8 * byte)) & 0xFF);
    }
    put_text(at + 4, one.name, name_width);
    put_text(at + 4 + name_width, one.id, id_width);
    at += record_size;
  }
  return static_cast<std::size_t>(at - out);
}

save_result write_roster_file(const roster& r, int extent, file_system& files,
                              const char* path) {
  char bytes[roster_file_capacity];
  std::size_t size = encode_roster_file(r, extent, bytes);
  return replace_file(files, path, bytes, size);
}
