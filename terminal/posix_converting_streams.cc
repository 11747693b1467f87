#include "terminal/posix_converting_streams.h"

#include <errno.h>
#include <strings.h>

#include <cstring>

namespace {

// A run of ASCII shorter than this goes through iconv with the text around
// it. Finding a run, and the extra call to iconv that it takes, cost about
// as much as converting a few dozen bytes.
constexpr std::size_t shortest_passing_run = 64;

// Where the next run of ASCII that passes as it is lies among the bytes
// searched: it begins at `start` and is `size` bytes long (0 if there is no
// such run).
struct ascii_run {
  std::size_t start;
  std::size_t size;
};

bool is_ascii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// A run passes as it is from its fourth byte on. Its first three bytes go
// to iconv with what comes before them, so that every character begun
// before the run, whether whole, cut off or invalid, is settled there (no
// character takes more than four bytes), and iconv ends at a character
// boundary. From there on each ASCII byte is a character of its own, in
// GB18030 as in UTF-8.
ascii_run next_ascii_run(const char* bytes, std::size_t size) {
  constexpr std::size_t lead_in = gb18030_max_character - 1;
  constexpr std::size_t shortest = lead_in + shortest_passing_run;
  // No run that is long enough starts before `from`, which is at the start
  // or just after a byte that is not ASCII. Any run that is long enough and
  // starts by `from + shortest - 1` covers that byte, so text without such
  // a run is skipped at that stride.
  std::size_t from = 0;
  while (size - from >= shortest) {
    std::size_t probe = from + shortest - 1;
    if (!is_ascii(bytes[probe])) {
      from = probe + 1;
      continue;
    }
    std::size_t start = probe;
    while (start > from && is_ascii(bytes[start - 1])) --start;
    std::size_t end = probe + 1;
    while (end < size && is_ascii(bytes[end])) ++end;
    if (end - start >= shortest) return {start + lead_in, end - start - lead_in};
    if (end == size) break;
    from = end + 1;
  }
  return {size, 0};
}

}  // namespace

bool codeset_is_utf8(const char* codeset) {
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

bool codeset_is_gbk_or_ascii(const char* codeset) {
  static const char* const passing[] = {
      "GBK", "GB2312", "GB18030", "CP936", "EUC-CN", "EUCCN", "ANSI_X3.4-1968", "ASCII", "US-ASCII",
  };
  for (const char* name : passing) {
    if (strcasecmp(codeset, name) == 0) return true;
  }
  return false;
}

converting_source::converting_source(byte_source& from, const char* codeset, bool pass_ascii)
    : from_(from),
      cd_(iconv_open("GB18030", codeset)),
      pass_ascii_(pass_ascii && codeset_is_utf8(codeset)) {}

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
    if (ended_) {
      // A terminal's end of input (Ctrl+D) ends this read only.
      if (from_.is_terminal()) ended_ = false;
      return 0;
    }
    // Nothing whole is held (at most the start of a character), so only now
    // wait for more. At most the caller's capacity is read, so most of what
    // comes is handed on at once.
    std::size_t room = raw_size - held_;
    if (room > capacity) room = capacity;
    std::size_t got = from_.read(raw_ + held_, room);
    if (got == 0) ended_ = true;
    held_ += got;
  }
}

bool converting_source::drop_typed_ahead() {
  if (!from_.drop_typed_ahead()) return false;
  held_ = 0;
  aside_at_ = aside_end_ = 0;
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  return true;
}

std::size_t converting_source::convert(char* buffer, std::size_t capacity) {
  char* in = raw_;
  std::size_t in_left = held_;
  char* out = buffer;
  std::size_t out_left = capacity;
  bool full = false;
  while (in_left > 0 && out_left > 0) {
    ascii_run run = pass_ascii_ ? next_ascii_run(in, in_left) : ascii_run{in_left, 0};
    // What comes before the run goes through iconv. Each such stretch ends
    // in ASCII, so only the last one (with no run after it) can end with a
    // character cut off.
    std::size_t stretch_left = run.start;
    bool stopped = false;
    while (stretch_left > 0) {
      if (iconv(cd_, &in, &stretch_left, &out, &out_left) != static_cast<std::size_t>(-1)) {
        break;
      }
      // A character may come out longer than it went in (ñ takes four
      // bytes in GB18030). One that does not fit waits for the next read.
      full = errno == E2BIG;
      stopped = true;
      if (full) break;
      if (errno == EINVAL && !ended_) break;  // the rest of it is yet to come
      // This byte is not valid in the terminal's encoding, or it is cut off
      // by the end of input, so it becomes the mark of what could not be
      // converted.
      if (out_left == 0) break;
      *out++ = gb18030_unconvertible;
      --out_left;
      ++in;
      --stretch_left;
      stopped = false;
    }
    in_left -= run.start - stretch_left;
    if (stopped || stretch_left > 0) break;
    std::size_t size = run.size < out_left ? run.size : out_left;
    std::memcpy(out, in, size);
    in += size;
    in_left -= size;
    out += size;
    out_left -= size;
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
  std::size_t out_left = aside_size;
  if (iconv(cd_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) && out == aside_) {
    // Even this much room is not enough for it (no real character needs
    // that much), so it becomes the mark of what could not be converted.
    *out++ = gb18030_unconvertible;
    ++in;
    --in_left;
  }
  std::memmove(raw_, in, in_left);
  held_ = in_left;
  aside_at_ = 0;
  aside_end_ = static_cast<std::size_t>(out - aside_);
}

converting_sink::converting_sink(byte_sink& to, const char* codeset, bool pass_ascii)
    : to_(to),
      cd_(iconv_open(codeset, "GB18030")),
      pass_ascii_(pass_ascii && codeset_is_utf8(codeset)) {}

converting_sink::~converting_sink() {
  if (ready()) iconv_close(cd_);
}

bool converting_sink::drain() {
  std::size_t used = converted_size - out_left_;
  out_ = converted_;
  out_left_ = converted_size;
  return used == 0 || to_.write(converted_, used);
}

bool converting_sink::copy(const char* in, std::size_t size) {
  while (size > 0) {
    if (out_left_ == 0 && !drain()) return false;
    std::size_t take = size < out_left_ ? size : out_left_;
    std::memcpy(out_, in, take);
    out_ += take;
    out_left_ -= take;
    in += take;
    size -= take;
  }
  return true;
}

shown_stop convert_shown(iconv_t cd, char*& in, std::size_t& in_left, char*& out,
                         std::size_t& out_left, bool hold_cut_off) {
  while (in_left > 0) {
    if (iconv(cd, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)) {
      break;
    }
    if (errno == E2BIG) return shown_stop::full;
    if (errno == EINVAL && hold_cut_off && in_left < gb18030_max_character &&
        gb18030_complete_prefix(in, in_left) == 0) {
      // The character is cut off where this piece ends. (iconv also says
      // this of some bytes that already start no character, such as 8A 39
      // followed by a blank; those are shown now, as below.)
      return shown_stop::cut_off;
    }
    // Not a character, or a character the terminal cannot show: write one
    // '?' for the character, or for the byte if it does not start one.
    if (out_left == 0) return shown_stop::full;
    *out++ = '?';
    --out_left;
    std::size_t skip = gb18030_length(in, in_left);
    if (skip == 0) skip = 1;
    in += skip;
    in_left -= skip;
  }
  return shown_stop::done;
}

bool converting_sink::convert(char* in, std::size_t in_left, bool last) {
  for (;;) {
    switch (convert_shown(cd_, in, in_left, out_, out_left_, last)) {
      case shown_stop::done:
        return true;
      case shown_stop::full:
        if (!drain()) return false;
        break;
      case shown_stop::cut_off:
        // Kept for what comes next.
        std::memmove(staged_, in, in_left);
        held_ = in_left;
        return true;
    }
  }
}

bool converting_sink::write(const char* data, std::size_t size) {
  out_ = converted_;
  out_left_ = converted_size;
  while (size > 0) {
    // The start of a character cut off by the previous write goes first.
    std::size_t take = size < staged_size - held_ ? size : staged_size - held_;
    std::memcpy(staged_ + held_, data, take);
    data += take;
    size -= take;
    char* in = staged_;
    std::size_t in_left = held_ + take;
    held_ = 0;
    while (in_left > 0) {
      ascii_run run = pass_ascii_ ? next_ascii_run(in, in_left) : ascii_run{in_left, 0};
      if (!convert(in, run.start, run.size == 0)) return false;
      if (!copy(in + run.start, run.size)) return false;
      in += run.start + run.size;
      in_left -= run.start + run.size;
    }
  }
  return drain();
}

iconv_utf8_printer::iconv_utf8_printer() : cd_(iconv_open("UTF-8", "GB18030")) {}

iconv_utf8_printer::~iconv_utf8_printer() {
  if (ready()) iconv_close(cd_);
}

std::size_t iconv_utf8_printer::to_utf8(std::string_view gb18030, char* out) {
  // ASCII, as many names and ids are, is the same in UTF-8.
  bool ascii = true;
  for (char byte : gb18030) ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
  if (ascii) {
    std::memcpy(out, gb18030.data(), gb18030.size());
    return gb18030.size();
  }
  // iconv takes its input as char*, though it only reads it.
  char* in = const_cast<char*>(gb18030.data());
  std::size_t in_left = gb18030.size();
  char* at = out;
  std::size_t out_left = utf8_capacity(gb18030.size());
  convert_shown(cd_, in, in_left, at, out_left, false);
  return static_cast<std::size_t>(at - out);
}
