/*
 * Reads an integer by hand within 32-bit bounds, and for the stricter form prints the result again
 * and compares it with the token.
 */
#include "numbers/integer_text.h"

#include <cstring>

#include "numbers/number_text.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool parse_integer(std::string_view token, std::int32_t& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
    negative = token[at] == '-';
    ++at;
  }
  // Refuses an empty token and a lone sign.
  if (at == token.size()) return false;
  // Accumulate the magnitude in 64 bits, stopping as soon as it leaves the
  // range, so nothing can wrap.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (; at < token.size(); ++at) {
    if (!is_digit(token[at])) return false;
    magnitude = magnitude * 10 + (token[at] - '0');
    if (magnitude > limit) return false;
  }
  // The negation is done in 64 bits, where 2147483648 still fits. A refused token never gets here,
  // so `value` keeps its old contents.
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

bool parse_printed_integer(std::string_view token, std::int32_t& value) {
  std::int32_t parsed = 0;
  if (!parse_integer(token, parsed)) return false;
  char printed[number_text_capacity];
  // "+7" and "07" both print as "7", and "-0" as "0", so none of them matches its token.
  std::size_t size = static_cast<std::size_t>(write_decimal(printed, parsed) - printed);
  if (token.size() != size || std::memcmp(token.data(), printed, size) != 0) return false;
  value = parsed;
  return true;
}
