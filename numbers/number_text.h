// Writes numbers without the cost of printf. When scripts drive the
// programs, they print thousands of numbers a second.
#ifndef NUMBERS_NUMBER_TEXT_H
#define NUMBERS_NUMBER_TEXT_H

#include <cstddef>

// Enough room for any number these functions write, and for everything that
// write_fixed works in.
constexpr std::size_t number_text_capacity = 64;

// Writes `value` as "%lld" does, and returns the end of what was written.
char* write_decimal(char* out, long long value);

// Writes `value` with `decimals` decimals (0 to 9), right-aligned in a
// field of `width` blanks (0 to 15), laid out as "%*.*f" does. The number
// is rounded as a person would round it, though: the rounding starts from
// the float's shortest decimal form that reads back as the same float (a
// typed 92.755 is 92.755, not the 92.7549972... that the float holds), and
// halves go away from zero. So 91.125 gives 91.13 and -0.005 gives -0.01;
// 92.755 gives 92.76, or 92.755000 with six decimals. A negative value
// keeps its sign when it rounds to zero ("-0.00"), as it does with printf.
// Infinities and NaNs are written as "inf" and "nan", after a minus sign
// when negative. A width or a number of decimals beyond these bounds is
// taken as the nearest bound. Returns the end of what was written. Needs
// number_text_capacity bytes at `out`; the bytes after the end of the
// number may be changed.
char* write_fixed(char* out, float value, int width, int decimals);

#endif  // NUMBERS_NUMBER_TEXT_H
