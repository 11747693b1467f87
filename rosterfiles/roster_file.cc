#include "rosterfiles/roster_file.h"

#include <cstdint>
#include <cstring>

#include "characters/white_space.h"

namespace {

// Writes the field's text, with every byte after it set to zero.
void put_text(char* out, const char* field, std::size_t width) {
  std::string_view text = field_text(field, width);
  // Text that fills its field loses its last byte: 20 bytes of name without a NUL are written as
  // 19 and a zero.
  if (text.size() == width) text.remove_suffix(1);  // keep the NUL in place
  std::memset(out, 0, width);
  std::memcpy(out, text.data(), text.size());
}

// Whether `text` holds the white space that ends a typed answer. No saved
// name or id can hold it.
bool has_space(std::string_view text) {
  for (char byte : text) {
    if (is_space_byte(byte)) return true;
  }
  return false;
}

}  // namespace

// `extent` must not exceed max_singers: the buffer holds 36 * 99 = 3564 bytes.
std::size_t encode_roster_file(const roster& r, int extent, char* out) {
  char* at = out;
  for (int slot = 1; slot <= extent; ++slot) {
    const singer& one = r.singers[slot];
    // Unsigned, so that shifting a negative rank brings in no sign bits: -2 becomes 0xFFFFFFFE and
    // is written FE FF FF FF.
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

save_result write_roster_file(const roster& r, int extent, file_system& files, const char* path) {
  char bytes[roster_file_capacity];
  std::size_t size = encode_roster_file(r, extent, bytes);
  return replace_file(files, path, bytes, size);
}

roster_reading decode_roster_file(std::string_view bytes) {
  const roster_format format = roster_format::binary_file;
  if (bytes.size() % record_size != 0) {
    return faulty_reading(format, roster_fault::size_not_whole_records, 0,
                          static_cast<long long>(bytes.size()));
  }
  std::size_t count = bytes.size() / record_size;
  roster_reading reading;
  reading.format = format;
  reading.singers.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char* record = bytes.data() + i * record_size;
    std::size_t at = i + 1;
    singer one;
    std::memcpy(one.name, record + 4, name_width);
    std::memcpy(one.id, record + 4 + name_width, id_width);
    // Both NUL checks come before the white space checks, so a field without its NUL is reported
    // as that even if it also holds a blank.
    if (std::memchr(one.name, '\0', name_width) == nullptr) {
      return faulty_reading(format, roster_fault::name_without_nul, at);
    }
    if (std::memchr(one.id, '\0', id_width) == nullptr) {
      return faulty_reading(format, roster_fault::id_without_nul, at);
    }
    if (has_space(field_text(one.name, name_width))) {
      return faulty_reading(format, roster_fault::name_with_space, at);
    }
    if (has_space(field_text(one.id, id_width))) {
      return faulty_reading(format, roster_fault::id_with_space, at);
    }
    std::uint32_t bits = 0;
    // Goes from the highest byte down, whatever the machine's own byte order: 04 03 02 01 in the
    // file gives 0x01020304.
    for (int byte = 3; byte >= 0; --byte) {
      bits = (bits << 8) | static_cast<unsigned char>(record[byte]);
    }
    one.rank = static_cast<std::int32_t>(bits);
    if (roster_fault f = place_fault(one.rank); f != roster_fault::none) {
      return faulty_reading(format, f, at, one.rank);
    }
    reading.singers.push_back(one);
  }
  return reading;
}
