#include "terminal/input.h"

#include <array>
#include <cstring>

#include "characters/gb18030.h"
#include "terminal/output.h"

namespace {

// What each byte is to the scans of a token that lies in the buffer. A
// byte can be of several kinds.
enum : unsigned char {
  blank = 1,       // white space skipped before a token; a CR is left to peek()
  ends_token = 2,  // white space, and the stop byte (a NUL may also be typed)
  not_ascii = 4,   // starts a two-byte or four-byte character, or no character
  lead = 8,        // the first byte of a two-byte (or four-byte) character
  trail = 16,      // the second byte of a two-byte character
};

// The full-width space (U+3000), which Chinese input methods type for the
// space bar. It separates answers as a blank does.
constexpr unsigned char full_width_space = 0xA1;  // both of its bytes are A1

bool is_full_width_space(const unsigned char* at) {
  return at[0] == full_width_space && at[1] == full_width_space;
}

constexpr std::array<unsigned char, 256> byte_kinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (int byte = 0; byte < 256; ++byte) {
    if (is_space_byte(byte)) kinds[byte] = byte == '\r' ? ends_token : blank | ends_token;
    if (byte >= 0x80) kinds[byte] = not_ascii;
    if (gb18030_first_byte(static_cast<unsigned char>(byte))) kinds[byte] |= lead;
    if (gb18030_second_of_two(static_cast<unsigned char>(byte))) kinds[byte] |= trail;
  }
  kinds[0] = ends_token;
  return kinds;
}();
static_assert(byte_kinds['\0'] == ends_token, "the stop byte is a NUL");

// Whether `at` is a blank or a line end (LF, or CR LF) between plain
// numbers. There is always a byte after `at` (at the end, at least the stop
// byte).
bool is_number_separator(const unsigned char* at) {
  return *at == ' ' || *at == '\n' || (*at == '\r' && at[1] == '\n');
}

}  // namespace

bool input::refill(std::size_t keep) {
  pos_ = 0;
  end_ = keep;
  buffer_[end_] = stop_byte;
  if (ended_) return false;
  // The program is about to wait: everything printed must be on screen.
  if (!out_.flush()) {
    ended_ = true;
    return false;
  }
  std::size_t got = source_.read(buffer_ + keep, capacity - keep);
  if (got == 0) {
    ended_ = true;
    interrupted_ = source_.take_interrupt();
  }
  end_ += got;
  buffer_[end_] = stop_byte;
  return got > 0;
}

int input::peek() {
  for (;;) {
    if (pos_ == end_) {
      if (!refill(0)) return -1;
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(buffer_[pos_]);
    if (byte != '\r') return byte;
    if (pos_ + 1 < end_) {
      if (buffer_[pos_ + 1] != '\n') return byte;
      ++pos_;  // CR LF: drop the CR
      return '\n';
    }
    if (ended_) return byte;
    // A CR ends what has come so far: keep it and read on to see what
    // follows it.
    buffer_[0] = '\r';
    refill(1);
  }
}

int input::get() {
  int byte = peek();
  if (byte >= 0) ++pos_;
  return byte;
}

int input::get_character() {
  int byte = peek();
  if (byte < 0x80) return get();
  std::size_t length = character_length();
  pos_ += length == 0 ? 1 : length;
  return byte;
}

int input::get_key() {
  int byte = peek();
  if (byte == '\x1b') {
    ++pos_;
    take_escape_sequence();
    return byte;
  }
  if (byte < 0x80) return get();
  std::size_t length = character_length();
  pos_ += length != 0 ? length : gb18030_cut_length(buffer_ + pos_, end_ - pos_);
  return byte;
}

namespace {

bool in_range(int byte, int low, int high) { return byte >= low && byte <= high; }

// Whether `byte` can end a CSI or SS3 sequence.
bool is_final_byte(int byte) { return in_range(byte, 0x40, 0x7E); }

}  // namespace

void input::take_escape_sequence() {
  // No byte in these ranges is a CR, so peek() leaves each at pos_.
  int next = peek();
  if (next == '[' || next == 'O') {
    ++pos_;
    if (next == '[' && peek() == '[') {
      ++pos_;  // the Linux console's F1 to F5: ESC [ [ A to E
    } else {
      while (in_range(peek(), 0x30, 0x3F)) ++pos_;  // parameters
      while (in_range(peek(), 0x20, 0x2F)) ++pos_;  // intermediates ($ ends rxvt's)
    }
    if (is_final_byte(peek())) ++pos_;
  } else if (in_range(next, 0x20, 0x7E)) {
    ++pos_;  // Alt with a key; a lone ESC before Enter or a control is a key by itself
  }
}

bool input::resume() {
  if (!source_.is_terminal() || !out_.flush()) return false;
  ended_ = false;
  interrupted_ = false;
  return true;
}

std::size_t input::take_rest_of_line(char* buffer, std::size_t capacity) {
  if (!source_.is_terminal() || pos_ >= end_) return 0;
  // A terminal that edits lines, and a console, hand out whole lines, so
  // whatever has come of this line is in the buffer. (Of a raw terminal's
  // line, or of a console line longer than one read takes, only what has
  // already come is taken.)
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(buffer_);
  std::size_t at = pos_;
  for (;;) {
    if (at < end_ && bytes[at] != '\n' && is_space_byte(bytes[at])) {
      ++at;
    } else if (at + 1 < end_ && is_full_width_space(bytes + at)) {
      at += 2;
    } else {
      break;
    }
  }
  if (at == end_ || bytes[at] == '\n') return 0;
  const void* line_feed = std::memchr(buffer_ + at, '\n', end_ - at);
  std::size_t stop = line_feed == nullptr
                         ? end_
                         : static_cast<std::size_t>(static_cast<const char*>(line_feed) - buffer_);
  pos_ = stop;
  while (stop > at && is_space_byte(bytes[stop - 1])) --stop;
  std::size_t length = stop - at;
  std::memcpy(buffer, buffer_ + at, length < capacity ? length : capacity);
  return length;
}

std::size_t input::read_token(char* buffer, std::size_t capacity) {
  std::string_view token;
  std::size_t length = read_token(buffer, capacity, token);
  if (token.data() != buffer) std::memcpy(buffer, token.data(), token.size());
  return length;
}

std::size_t input::read_token(char* buffer, std::size_t capacity, std::string_view& token) {
  // Most tokens lie whole inside the buffer, with no carriage return near
  // them: take those straight from it. The scans stop at the stop byte.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(buffer_);
  const unsigned char* at = bytes + pos_;
  const unsigned char* end = bytes + end_;
  // A full-width space is skipped like a blank. One that is cut off by the
  // end of the buffer, like any character cut off there, is left to the
  // slow reading, which reads on to see the rest. The stop byte at `end` is
  // not A1, so no pair is read past it.
  for (;;) {
    while (byte_kinds[*at] & blank) ++at;
    if (!is_full_width_space(at)) break;
    at += 2;
  }
  const unsigned char* start = at;
  for (;;) {
    while (!(byte_kinds[*at] & (ends_token | not_ascii))) ++at;
    if (byte_kinds[*at] & not_ascii) {
      // Go character by character, so that only a whole full-width space
      // ends the token: A1 A1 may also be the end of one character and the
      // start of the next. Two-byte characters are recognised quickly with
      // the table (after a lead byte at the end comes the stop byte, which
      // is not a trail byte).
      if ((byte_kinds[at[0]] & lead) && (byte_kinds[at[1]] & trail)) {
        if (is_full_width_space(at)) break;
        at += 2;
        continue;
      }
      std::size_t left = static_cast<std::size_t>(end - at);
      const char* character = reinterpret_cast<const char*>(at);
      std::size_t length = gb18030_length(character, left);
      if (length == 0 && left < gb18030_max_character &&
          gb18030_complete_prefix(character, left) == 0) {
        at = end;
        break;
      }
      if (length == 2 && is_full_width_space(at)) break;
      at += length == 0 ? 1 : length;  // a byte that starts no character counts as one
      continue;
    }
    if (*at != stop_byte || at == end) break;
    ++at;  // a NUL within the token
  }
  if (start < at && at < end && *at != '\r') {
    pos_ = static_cast<std::size_t>(at - bytes);
    std::size_t length = static_cast<std::size_t>(at - start);
    token = {buffer_ + (start - bytes), length < capacity ? length : capacity};
    return length;
  }
  pos_ = static_cast<std::size_t>(start - bytes);  // the blanks are taken either way
  return read_token_slowly(buffer, capacity, token);
}

bool input::skip_line() {
  // A CR before the LF goes with it; a lone CR is thrown away like any
  // other byte.
  for (;;) {
    const void* line_feed = std::memchr(buffer_ + pos_, '\n', end_ - pos_);
    if (line_feed != nullptr) {
      pos_ = static_cast<std::size_t>(static_cast<const char*>(line_feed) - buffer_) + 1;
      return true;
    }
    pos_ = end_;
    if (!refill(0)) return false;
  }
}

bool input::drop_typed_ahead() {
  if (!source_.drop_typed_ahead()) return false;
  pos_ = end_;
  return true;
}

bool input::take_small_integer(std::int32_t& value) { return take_small_integers(&value, 1); }

bool input::take_small_integers(std::int32_t* values, int count) {
  std::int32_t taken[most_small_integers];
  if (count <= 0 || count > most_small_integers) return count == 0;
  // There is no check for the end: every scan stops at the stop byte, which
  // is not a separator, so a number that reaches the end is left whole.
  // `digit` is the value of the byte at `at` if it is a digit, and above 9
  // otherwise.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(buffer_);
  const unsigned char* at = bytes + pos_;
  std::int32_t* next = taken;
  std::int32_t* const last = taken + (count - 1);
  std::uint32_t digit = *at - std::uint32_t{'0'};
  for (;;) {
    std::uint32_t sign = 0;  // all ones for a '-'
    if (digit > 9) {
      while (digit > 9 && is_number_separator(at)) digit = *++at - std::uint32_t{'0'};
      if (digit > 9) {
        if (*at != '-') return false;
        sign = ~std::uint32_t{0};
        digit = *++at - std::uint32_t{'0'};
        if (digit > 9) return false;
      }
    }
    // Most answers have one to three digits. Those are read without a loop,
    // and only a longer run goes through the loop, which counts its digits.
    // The arithmetic is unsigned, so a long run of digits wraps harmlessly
    // before it is refused; nine digits cannot overflow 32 bits.
    std::uint32_t magnitude = digit;
    if ((digit = at[1] - std::uint32_t{'0'}) > 9) {
      at += 1;
    } else if (magnitude = magnitude * 10 + digit; (digit = at[2] - std::uint32_t{'0'}) > 9) {
      at += 2;
    } else {
      magnitude = magnitude * 10 + digit;
      at += 3;
      const unsigned char* fourth = at;
      while ((digit = *at - std::uint32_t{'0'}) <= 9) {
        magnitude = magnitude * 10 + digit;
        ++at;
      }
      if (at - fourth > 6) return false;
    }
    // Anything unusual, such as other white space after it, is left to
    // read_token. The last separator stays unread; a CR LF is two bytes.
    std::size_t step = 1;
    if (*at != ' ' && *at != '\n') {
      if (*at != '\r' || at[1] != '\n') return false;
      step = 2;
    }
    // (m ^ sign) - sign is m, or its negation for a '-', without wrapping
    // the signed value.
    *next = static_cast<std::int32_t>((magnitude ^ sign) - sign);
    if (next == last) break;
    ++next;
    at += step;
    digit = *at - std::uint32_t{'0'};
  }
  pos_ = static_cast<std::size_t>(at - bytes);
  for (int i = 0; i < count; ++i) values[i] = taken[i];
  return true;
}

std::size_t input::character_length() {
  for (;;) {
    std::size_t available = end_ - pos_;
    if (available > gb18030_max_character) available = gb18030_max_character;
    std::size_t length = gb18030_length(buffer_ + pos_, available);
    if (length != 0 || available == gb18030_max_character || ended_ ||
        gb18030_complete_prefix(buffer_ + pos_, available) != 0) {
      return length;
    }
    // The start of a character cut off by the end of the buffer: keep it
    // and read on to see the rest.
    std::memmove(buffer_, buffer_ + pos_, available);
    refill(available);
  }
}

bool input::at_full_width_space() {
  return character_length() == 2 &&
         is_full_width_space(reinterpret_cast<const unsigned char*>(buffer_ + pos_));
}

std::size_t input::read_token_slowly(char* buffer, std::size_t capacity, std::string_view& token) {
  int byte = peek();
  for (;;) {
    if (byte >= 0 && is_space_byte(byte)) {
      ++pos_;
    } else if (byte == full_width_space && at_full_width_space()) {
      pos_ += 2;
    } else {
      break;
    }
    byte = peek();
  }
  std::size_t length = 0;
  while (byte >= 0 && !is_space_byte(byte)) {
    std::size_t size = 1;
    if (byte >= 0x80) {
      if (at_full_width_space()) break;
      size = character_length();  // the character is at hand: no more reading
      if (size == 0) size = 1;    // a byte that starts no character counts as one
    }
    for (std::size_t i = 0; i < size; ++i, ++length) {
      if (length < capacity) buffer[length] = buffer_[pos_ + i];
    }
    pos_ += size;
    byte = peek();
  }
  token = {buffer, length < capacity ? length : capacity};
  return length;
}
