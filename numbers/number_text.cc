#include "numbers/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Writes the digits of `value`, at least `digits` of them.
char* write_digits(char* out, std::uint64_t value, int digits) {
  // Judges, slots and places are one or two digits.
  if (value < 10 && digits <= 1) {
    *out++ = static_cast<char>('0' + value);
    return out;
  }
  if (value < 100 && digits <= 2) {
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
  }
  char reversed[24];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count < digits) reversed[count++] = '0';
  while (count > 0) *out++ = reversed[--count];
  return out;
}

}  // namespace

char* write_decimal(char* out, long long value) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = ~magnitude + 1;  // no overflow, even for the most negative
  }
  return write_digits(out, magnitude, 1);
}

char* write_fixed(char* out, float value, int width, int decimals) {
  double v = value;
  // Beyond this the exact arithmetic below would not fit in 64 bits
  // (|v| * 10^decimals stays under 10^18); such numbers are rare enough to
  // leave to printf.
  if (!(std::fabs(v) < 1e12) || decimals < 0 || decimals > 6) {
    int size = std::snprintf(out, number_text_capacity, "%*.*f", width, decimals, v);
    return out + (size < 0 ? 0 : size);
  }
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;

  // v = mantissa * 2^exponent exactly, from the float's own bits.
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint64_t mantissa = bits & 0x7FFFFF;
  if (biased != 0) mantissa |= 0x800000;  // else subnormal
  int exponent = (biased == 0 ? 1 : biased) - 127 - 23;

  // scaled = round(v * 10^decimals), ties to even.
  std::uint64_t product = mantissa * scale;
  std::uint64_t scaled;
  if (exponent >= 0) {
    scaled = product << exponent;
  } else if (-exponent >= 64) {
    scaled = 0;  // less than 2^-20: rounds to 0
  } else {
    int shift = -exponent;
    scaled = product >> shift;
    std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (scaled & 1) != 0)) ++scaled;
  }

  // Right-aligned: the blanks first, then sign, whole part, point, decimals.
  std::uint64_t whole = scaled / scale;
  int whole_digits = 1;
  for (std::uint64_t rest = whole; rest >= 10; rest /= 10) ++whole_digits;
  int size = (std::signbit(v) ? 1 : 0) + whole_digits + (decimals > 0 ? 1 + decimals : 0);
  if (width > size) {
    std::memset(out, ' ', static_cast<std::size_t>(width - size));
    out += width - size;
  }
  if (std::signbit(v)) *out++ = '-';
  out = write_digits(out, whole, 1);
  if (decimals > 0) {
    *out++ = '.';
    out = write_digits(out, scaled % scale, decimals);
  }
  return out;
}
