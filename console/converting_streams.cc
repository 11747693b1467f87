#include "console/converting_streams.h"

#include <errno.h>
#include <strings.h>

#include <cstring>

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
  if (capacity == 0) return 0;
  for (;;) {
    if (aside_at_ < aside_end_) {
      std::size_t size = aside_end_ - aside_at_;
      if (size > capacity) size = capacity;
      std::memcpy(buffer, aside_ + aside_at_, size);
      aside_at_ += size;
      return size;
    }
    std::size_t produced = convert(buffer, capacity);
    if (produced > 0) return produced;
    if (aside_at_ < aside_end_) continue;
    if (ended_) return 0;
    // Nothing whole is held (at most the start of a character): only now
    // wait for more. At most the caller's capacity is read, so what comes
    // is mostly handed on at once.
    std::size_t room = sizeof raw_ - held_;
    if (room > capacity) room = capacity;
    std::size_t got = from_.read(raw_ + held_, room);
    if (got == 0) ended_ = true;
    held_ += got;
  }
}

std::size_t converting_source::convert(char* buffer, std::size_t capacity) {
  char* in = raw_;
  std::size_t in_left = held_;
  char* out = buffer;
  std::size_t out_left = capacity;
  bool full = false;
  while (in_left > 0) {
    if (iconv(cd_, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)) {
      break;
    }
    // A character may come out longer than it went in (ñ takes four bytes
    // of GB18030): one that does not fit waits for the next read.
    full = errno == E2BIG;
    if (full) break;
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
  if (full && out == buffer) convert_aside();
  return static_cast<std::size_t>(out - buffer);
}

void converting_source::convert_aside() {
  char* in = raw_;
  std::size_t in_left = held_;
  char* out = aside_;
  std::size_t out_left = sizeof aside_;
  if (iconv(cd_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) &&
      out == aside_) {
    // Not even this much room for it (no real character needs that): it
    // becomes '?'.
    *out++ = '?';
    ++in;
    --in_left;
  }
  std::memmove(raw_, in, in_left);
  held_ = in_left;
  aside_at_ = 0;
  aside_end_ = static_cast<std::size_t>(out - aside_);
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
      } else if (errno == EINVAL && in_left < gb18030_max_character) {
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
