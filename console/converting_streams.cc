#include "console/converting_streams.h"

#include <errno.h>
#include <strings.h>

#include <cstring>

namespace {

bool in_range(char byte, unsigned low, unsigned high) {
  unsigned value = static_cast<unsigned char>(byte);
  return value >= low && value <= high;
}

// The length of the well-formed GB18030 character at `bytes` (1, 2 or 4),
// or 0 if the bytes there form none.
std::size_t gb18030_length(const char* bytes, std::size_t available) {
  if (in_range(bytes[0], 0x00, 0x7F)) return 1;
  if (!in_range(bytes[0], 0x81, 0xFE) || available < 2) return 0;
  if (in_range(bytes[1], 0x40, 0x7E) || in_range(bytes[1], 0x80, 0xFE)) return 2;
  if (available >= 4 && in_range(bytes[1], 0x30, 0x39) &&
      in_range(bytes[2], 0x81, 0xFE) && in_range(bytes[3], 0x30, 0x39)) {
    return 4;
  }
  return 0;
}

}  // namespace

bool codeset_is_gbk_or_ascii(const char* codeset) {
  static const char* const passing[] = {
      "GBK", "GB2312", "GB18030", "CP936", "EUC-CN", "EUCCN",
      "ANSI_X3.4-1968", "ASCII", "US-ASCII",
  };
  for (const char* name : passing) {
    if (strcasecmp(codeset, name) == 0) return true;
  }
  return false;
}

converting_source::converting_source(byte_source& from, const char* codeset)
    : from_(from), cd_(iconv_open("GB18030", codeset)) {}

converting_source::~converting_source() {
  if (ready()) iconv_close(cd_);
}

std::size_t converting_source::read(char* buffer, std::size_t capacity) {
  // Read until at least one whole character has come. A character may come
  // out longer than it went in (é takes four bytes of GB18030): what does
  // not fit waits for the next read.
  if (capacity > sizeof raw_) capacity = sizeof raw_;
  for (;;) {
    if (ended_ && held_ == 0) return 0;
    if (!ended_) {
      std::size_t got = from_.read(raw_ + held_, capacity - held_);
      if (got == 0) ended_ = true;
      held_ += got;
    }
    char* in = raw_;
    std::size_t in_left = held_;
    char* out = buffer;
    std::size_t out_left = capacity;
    while (in_left > 0) {
      if (iconv(cd_, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)) {
        break;
      }
      if (errno == EINVAL && !ended_) break;  // the rest of it is yet to come
      // Not valid in the terminal's encoding, or cut off by the end of
      // input: this byte becomes '?'.
      if (out_left == 0) break;
      *out++ = '?';
      --out_left;
      ++in;
      --in_left;
    }
    std::memmove(raw_, in, in_left);
    held_ = in_left;
    std::size_t produced = static_cast<std::size_t>(out - buffer);
    if (produced > 0) return produced;
  }
}

converting_sink::converting_sink(byte_sink& to, const char* codeset)
    : to_(to), cd_(iconv_open(codeset, "GB18030")) {}

converting_sink::~converting_sink() {
  if (ready()) iconv_close(cd_);
}

bool converting_sink::write(const char* data, std::size_t size) {
  char* out = converted_;
  std::size_t out_left = sizeof converted_;
  auto drain = [&]() {
    std::size_t used = sizeof converted_ - out_left;
    bool ok = used == 0 || to_.write(converted_, used);
    out = converted_;
    out_left = sizeof converted_;
    return ok;
  };
  while (size > 0) {
    // The start of a character cut off by the previous write goes first.
    std::size_t take = size < sizeof staged_ - held_ ? size : sizeof staged_ - held_;
    std::memcpy(staged_ + held_, data, take);
    data += take;
    size -= take;
    char* in = staged_;
    std::size_t in_left = held_ + take;
    held_ = 0;
    while (in_left > 0) {
      if (iconv(cd_, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)) {
        break;
      }
      if (errno == E2BIG) {
        if (!drain()) return false;
      } else if (errno == EINVAL && in_left < max_character) {
        // Cut off where this piece ends: keep it for what comes next.
        std::memmove(staged_, in, in_left);
        held_ = in_left;
        break;
      } else {
        // Not a character, or none the terminal can show: one '?' for the
        // character, or for the byte if it starts none.
        if (out_left == 0 && !drain()) return false;
        *out++ = '?';
        --out_left;
        std::size_t skip = gb18030_length(in, in_left);
        if (skip == 0) skip = 1;
        in += skip;
        in_left -= skip;
      }
    }
  }
  return drain();
}
