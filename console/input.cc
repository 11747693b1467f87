#include "console/input.h"

#include <cstring>

bool input::refill(std::size_t keep) {
  pos_ = 0;
  end_ = keep;
  if (ended_) return false;
  // The program is about to wait: everything printed must be on screen.
  if (!out_.flush()) {
    ended_ = true;
    return false;
  }
  std::size_t got = source_.read(buffer_ + keep, capacity - keep);
  if (got == 0) ended_ = true;
  end_ += got;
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

std::size_t input::read_token(char* buffer, std::size_t capacity) {
  std::string_view token;
  std::size_t length = read_token(buffer, capacity, token);
  if (token.data() != buffer) std::memcpy(buffer, token.data(), token.size());
  return length;
}

std::size_t input::read_token(char* buffer, std::size_t capacity,
                              std::string_view& token) {
  // Most tokens lie whole inside the buffer, with no carriage return near
  // them: take those straight from it.
  const char* at = buffer_ + pos_;
  const char* end = buffer_ + end_;
  while (at < end && is_space_byte(static_cast<unsigned char>(*at)) && *at != '\r') ++at;
  const char* start = at;
  while (at < end && !is_space_byte(static_cast<unsigned char>(*at))) ++at;
  if (start < at && at < end && *at != '\r') {
    pos_ = static_cast<std::size_t>(at - buffer_);
    std::size_t length = static_cast<std::size_t>(at - start);
    token = {start, length < capacity ? length : capacity};
    return length;
  }
  pos_ = static_cast<std::size_t>(start - buffer_);  // the blanks are taken either way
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

bool input::take_small_integer(std::int32_t& value) {
  return take_small_integers(&value, 1);
}

bool input::take_small_integers(std::int32_t* values, int count) {
  std::int32_t taken[16];
  if (count > 16) return false;
  const char* at = buffer_ + pos_;
  const char* end = buffer_ + end_;
  for (int i = 0; i < count; ++i) {
    while (at < end && (*at == ' ' || *at == '\n')) ++at;  // the usual blanks
    bool negative = at < end && *at == '-';
    if (negative) ++at;
    const char* digits = at;
    // Nine digits at most, so the value cannot overflow; a tenth digit
    // then fails the check for the blank that must follow.
    const char* limit = end - digits > 9 ? digits + 9 : end;
    std::int32_t magnitude = 0;
    for (unsigned digit; at < limit && (digit = static_cast<unsigned char>(*at) - '0') <= 9; ++at) {
      magnitude = magnitude * 10 + static_cast<std::int32_t>(digit);
    }
    // Anything unusual, a CR or other white space after it included, is
    // left to read_token.
    if (at == digits || at == end || (*at != ' ' && *at != '\n')) {
      return false;
    }
    taken[i] = negative ? -magnitude : magnitude;
  }
  pos_ = static_cast<std::size_t>(at - buffer_);
  for (int i = 0; i < count; ++i) values[i] = taken[i];
  return true;
}

std::size_t input::read_token_slowly(char* buffer, std::size_t capacity,
                                     std::string_view& token) {
  int byte = peek();
  while (byte >= 0 && is_space_byte(byte)) {
    ++pos_;
    byte = peek();
  }
  std::size_t length = 0;
  while (byte >= 0 && !is_space_byte(byte)) {
    if (length < capacity) buffer[length] = static_cast<char>(byte);
    ++length;
    ++pos_;
    byte = peek();
  }
  token = {buffer, length < capacity ? length : capacity};
  return length;
}
