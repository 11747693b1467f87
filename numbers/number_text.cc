#include "numbers/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// "00", "01" ... "99": two digits at a time.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t powers_of_ten[] = {1,
                                           10,
                                           100,
                                           1000,
                                           10000,
                                           100000,
                                           1000000,
                                           10000000,
                                           100000000,
                                           1000000000,
                                           10000000000,
                                           100000000000,
                                           1000000000000,
                                           10000000000000,
                                           100000000000000,
                                           1000000000000000,
                                           10000000000000000,
                                           100000000000000000,
                                           1000000000000000000,
                                           10000000000000000000u};
constexpr int most_exact_decimals = 6;

// Writes the digits of `value` backwards, ending just before `end`, at
// least one; returns where they begin.
char* digits_before(char* end, std::uint64_t value) {
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, digit_pairs + 2 * value, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// round(m * 2^exponent), ties to even, for m below 2^44 (a float's 24-bit
// mantissa times at most 10^6) and a result that fits in 64 bits.
std::uint64_t round_scaled(std::uint64_t m, int exponent) {
  if (exponent >= 0) return m << exponent;
  if (-exponent >= 64) return 0;  // m < 2^44 is well below half of 2^64
  int shift = -exponent;
  std::uint64_t whole = m >> shift;
  std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1);
  std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  return whole;
}

// Writes scaled / 10^decimals with that many decimals, right-aligned in a
// field of `width` (at most 16) blanks: the length first, then backwards
// from its end the decimals, point, whole part (at least one digit) and
// sign. One copy for each number of decimals, whose loops the compiler
// unrolls.
template <int decimals>
char* write_scaled(char* out, std::uint64_t scaled, bool negative, int width) {
  int digits = decimals + 1;
  while (digits < 20 && scaled >= powers_of_ten[digits]) ++digits;
  int size = (negative ? 1 : 0) + digits + (decimals > 0 ? 1 : 0);
  std::memset(out, ' ', 16);  // blanks for the widest field
  char* end = out + (size < width ? width : size);
  char* at = end;
  for (int left = decimals; left >= 2; left -= 2) {
    at -= 2;
    std::memcpy(at, digit_pairs + 2 * (scaled % 100), 2);
    scaled /= 100;
  }
  if (decimals % 2 == 1) {
    *--at = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  }
  if (decimals > 0) *--at = '.';
  at = digits_before(at, scaled);
  if (negative) at[-1] = '-';
  return end;
}

}  // namespace

char* write_decimal(char* out, long long value) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = ~magnitude + 1;  // no overflow, even for the most negative
  }
  // Judges, slots and places are one or two digits.
  if (magnitude < 10) {
    *out++ = static_cast<char>('0' + magnitude);
    return out;
  }
  if (magnitude < 100) {
    std::memcpy(out, digit_pairs + 2 * magnitude, 2);
    return out + 2;
  }
  // Straight into place, backwards from the end.
  int digits = 3;
  while (digits < 20 && magnitude >= powers_of_ten[digits]) ++digits;
  char* end = out + digits;
  digits_before(end, magnitude);
  return end;
}

char* write_fixed(char* out, float value, int width, int decimals) {
  double v = value;
  // Beyond this the exact arithmetic below would not fit in 64 bits
  // (|v| * 10^decimals stays under 10^18); such numbers are rare enough to
  // leave to printf, as are more decimals or a wider field.
  if (!(std::fabs(v) < 1e12) || decimals < 0 || decimals > most_exact_decimals || width < 0 ||
      width > 15) {
    int size = std::snprintf(out, number_text_capacity, "%*.*f", width, decimals, v);
    return out + (size < 0 ? 0 : size);
  }

  // v = mantissa * 2^exponent exactly, from the float's own bits.
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint64_t mantissa = bits & 0x7FFFFF;
  if (biased != 0) mantissa |= 0x800000;  // else subnormal
  int exponent = (biased == 0 ? 1 : biased) - 127 - 23;
  std::uint64_t scaled = round_scaled(mantissa * powers_of_ten[decimals], exponent);

  switch (decimals) {
    case 0:
      return write_scaled<0>(out, scaled, std::signbit(v), width);
    case 1:
      return write_scaled<1>(out, scaled, std::signbit(v), width);
    case 2:
      return write_scaled<2>(out, scaled, std::signbit(v), width);
    case 3:
      return write_scaled<3>(out, scaled, std::signbit(v), width);
    case 4:
      return write_scaled<4>(out, scaled, std::signbit(v), width);
    case 5:
      return write_scaled<5>(out, scaled, std::signbit(v), width);
    default:
      return write_scaled<6>(out, scaled, std::signbit(v), width);
  }
}
