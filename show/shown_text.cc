#include "show/shown_text.h"

#include "console/gb18030.h"

std::string shown_text(std::string_view bytes) {
  static const char hex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(bytes.size());
  while (!bytes.empty()) {
    std::size_t length = gb18030_length(bytes.data(), bytes.size());
    auto byte = static_cast<unsigned char>(bytes.front());
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      shown += '\\';
      shown += 'x';
      shown += hex[byte >> 4];
      shown += hex[byte & 0xF];
      length = 1;
    } else {
      shown.append(bytes.data(), length);
    }
    bytes.remove_prefix(length);
  }
  return shown;
}
