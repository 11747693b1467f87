#include "characters/shown_text.h"

#include "characters/gb18030.h"

std::string shown_text(std::string_view bytes) {
  static const char hex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(bytes.size());
  auto escape = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      shown += '\\';
      shown += 'x';
      shown += hex[byte >> 4];
      shown += hex[byte & 0xF];
    }
  };
  while (!bytes.empty()) {
    std::size_t length = gb18030_length(bytes.data(), bytes.size());
    auto byte = static_cast<unsigned char>(bytes.front());
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      length = 1;
      escape(length);
    } else if (length == 4 && !gb18030_is_plain_text(bytes.data(), length)) {
      // A C1 control (U+0080..U+009F): a UTF-8 terminal gets it whole and
      // may act on it.
      escape(length);
    } else {
      shown.append(bytes.data(), length);
    }
    bytes.remove_prefix(length);
  }
  return shown;
}
