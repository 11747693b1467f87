#include "numbers/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The pairs "00", "01" ... "99", for writing two digits at a time.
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

// Writes the digits of `value` (at least one) backwards, so that they end
// just before `end`, and returns where they begin.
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

// A float's shortest decimal form, as std::to_chars gives it: the fewest
// digits that read back as the same float. Its magnitude is
// 0.digits * 10^point. Zero is the single digit 0.
struct shortest_form {
  char digits[16];  // at most 9 are used
  int count = 0;
  int point = 0;
};

shortest_form shortest_of(float magnitude) {
  // The text is "d.ddde+XX", or "de+XX" for a single digit.
  char text[32];
  std::to_chars_result written =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  shortest_form form;
  const char* at = text;
  const char* end = written.ptr;
  for (; at < end && *at != 'e'; ++at) {
    if (*at != '.' && form.count < static_cast<int>(sizeof form.digits)) {
      form.digits[form.count++] = *at;
    }
  }
  bool below_one = at + 1 < end && at[1] == '-';
  int exponent = 0;
  for (at += 2; at < end; ++at) exponent = exponent * 10 + (*at - '0');
  form.point = (below_one ? -exponent : exponent) + 1;
  return form;
}

// Adds one in the last place of the `size` digits at `digits`, and returns
// the new number of digits. That is one more than `size` when every digit
// was a 9 (or there were no digits).
int add_one(char* digits, int size) {
  for (int i = size - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return size;
    }
    digits[i] = '0';
  }
  std::memmove(digits + 1, digits, static_cast<std::size_t>(size));
  digits[0] = '1';
  return size + 1;
}

// Writes a minus sign when `negative`, the whole part, and, when `point` is
// set, the point and the fraction, right-aligned in a field of `width`
// blanks.
char* write_field(char* out, bool negative, std::string_view whole, bool point,
                  std::string_view fraction, int width) {
  int size = (negative ? 1 : 0) + static_cast<int>(whole.size()) +
             (point ? 1 + static_cast<int>(fraction.size()) : 0);
  if (size < width) {
    std::memset(out, ' ', static_cast<std::size_t>(width - size));
    out += width - size;
  }
  if (negative) *out++ = '-';
  std::memcpy(out, whole.data(), whole.size());
  out += whole.size();
  if (point) {
    *out++ = '.';
    std::memcpy(out, fraction.data(), fraction.size());
    out += fraction.size();
  }
  return out;
}

// Returns round(m * 2^exponent), with a half rounded upwards. It is meant
// for an m below 2^54 (a float's 24-bit mantissa times at most 10^9) and a
// result that fits in 64 bits.
std::uint64_t round_scaled(std::uint64_t m, int exponent) {
  if (exponent >= 0) return m << exponent;
  if (-exponent >= 64) return 0;  // m < 2^54 is well below half of 2^64
  int shift = -exponent;
  std::uint64_t whole = m >> shift;
  std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1);
  if (rest >= std::uint64_t{1} << (shift - 1)) ++whole;
  return whole;
}

// Whether mantissa * 2^exponent is a whole number of eighths below 2^17. If
// it is, its exact decimal, which has at most three decimals, is also its
// shortest form. Any number with fewer digits and a different value is
// 0.005 or more away from it (the value lies halfway between two numbers
// with one decimal fewer, or a whole number away from them). That is more
// than half the step between floats there, which is at most 2^-8, so such a
// number does not read back as the same float.
bool exact_eighths(std::uint64_t mantissa, int exponent) {
  if (exponent > 17 - 24) return false;  // 2^17 or more (the mantissa is below 2^24)
  int shift = -3 - exponent;
  return shift >= 24 ? mantissa == 0 : (mantissa & ((std::uint64_t{1} << shift) - 1)) == 0;
}

// Writes scaled / 10^decimals with that many decimals, right-aligned in a
// field of `width` (at most 16) blanks. It works out the length first, and
// then writes backwards from the end: the decimals, the point, the whole
// part (at least one digit) and the sign. There is one copy of this
// function for each number of decimals, and the compiler unrolls the loops
// of each copy.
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

constexpr int widest_field = 15;
constexpr int most_decimals = 9;

}  // namespace

char* write_decimal(char* out, long long value) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = ~magnitude + 1;  // cannot overflow, even for the most negative
  }
  // The numbers of judges, slots and places have one or two digits.
  if (magnitude < 10) {
    *out++ = static_cast<char>('0' + magnitude);
    return out;
  }
  if (magnitude < 100) {
    std::memcpy(out, digit_pairs + 2 * magnitude, 2);
    return out + 2;
  }
  // Longer numbers go straight into place, written backwards from the end.
  int digits = 3;
  while (digits < 20 && magnitude >= powers_of_ten[digits]) ++digits;
  char* end = out + digits;
  digits_before(end, magnitude);
  return end;
}

char* write_fixed(char* out, float value, int width, int decimals) {
  width = width < 0 ? 0 : width > widest_field ? widest_field : width;
  decimals = decimals < 0 ? 0 : decimals > most_decimals ? most_decimals : decimals;
  bool negative = std::signbit(value);
  if (!std::isfinite(value)) {
    return write_field(out, negative, std::isnan(value) ? "nan" : "inf", false, {}, width);
  }

  // Take the mantissa and exponent from the float's own bits, so that
  // value = mantissa * 2^exponent exactly.
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint64_t mantissa = bits & 0x7FFFFF;
  if (biased != 0) mantissa |= 0x800000;  // otherwise the value is subnormal
  int exponent = (biased == 0 ? 1 : biased) - 127 - 23;
  if (exact_eighths(mantissa, exponent)) {
    // In practice, every final score worked out from judges' scores comes
    // here, and it is rounded straight from the bits.
    std::uint64_t scaled = round_scaled(mantissa * powers_of_ten[decimals], exponent);
    switch (decimals) {
      case 0:
        return write_scaled<0>(out, scaled, negative, width);
      case 1:
        return write_scaled<1>(out, scaled, negative, width);
      case 2:
        return write_scaled<2>(out, scaled, negative, width);
      case 3:
        return write_scaled<3>(out, scaled, negative, width);
      case 4:
        return write_scaled<4>(out, scaled, negative, width);
      case 5:
        return write_scaled<5>(out, scaled, negative, width);
      case 6:
        return write_scaled<6>(out, scaled, negative, width);
      case 7:
        return write_scaled<7>(out, scaled, negative, width);
      case 8:
        return write_scaled<8>(out, scaled, negative, width);
      default:
        return write_scaled<9>(out, scaled, negative, width);
    }
  }

  // Work out round(|value| * 10^decimals), with a half rounded away from
  // zero, as digits. These are the digits of the shortest form down to the
  // last place kept (zeros past the end of the form), plus one in that
  // place when the first digit dropped is 5 or more. The largest float has
  // 39 whole digits, so with 9 decimals and a carry there are 49 digits in
  // all.
  shortest_form form = shortest_of(std::fabs(value));
  char scaled[number_text_capacity];
  int kept = form.point + decimals;
  int size = 0;
  for (; size < kept; ++size) scaled[size] = size < form.count ? form.digits[size] : '0';
  if (kept >= 0 && kept < form.count && form.digits[kept] >= '5') size = add_one(scaled, size);

  // Put zeros in front of a number below one, so that it has at least one
  // whole digit.
  int zeros = decimals + 1 - size;
  if (zeros > 0) {
    std::memmove(scaled + zeros, scaled, static_cast<std::size_t>(size));
    std::memset(scaled, '0', static_cast<std::size_t>(zeros));
    size += zeros;
  }
  std::string_view digits(scaled, static_cast<std::size_t>(size));
  std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
  return write_field(out, negative, digits.substr(0, whole), decimals > 0, digits.substr(whole),
                     width);
}
