// Numbers written without printf's cost: the programs print thousands of
// them a second when driven by scripts.
#ifndef NUMBERS_NUMBER_TEXT_H
#define NUMBERS_NUMBER_TEXT_H

#include <cstddef>

// Room for any number these write, and all that write_fixed works in.
constexpr std::size_t number_text_capacity = 64;

// Writes `value` as "%lld" does; returns the end of what was written.
char* write_decimal(char* out, long long value);

// Writes `value` with `decimals` decimals (0 to 9), right-aligned in a
// field of `width` blanks (0 to 15), as "%*.*f" lays it out, but rounded
// as a person rounds the number: from the float's shortest decimal form
// that reads back as the same float (a typed 92.755 is 92.755, not the
// 92.7549972... the float holds), half away from zero. So 91.125 gives
// 91.13 and -0.005 gives -0.01; 92.755 gives 92.76, and 92.755000 with six
// decimals. A negative value keeps its sign when it rounds to zero
// ("-0.00"), as printf's does; infinities and NaNs are "inf" and "nan",
// after a minus sign where negative. A width or a number of decimals
// beyond these bounds is taken as the nearest bound. Returns the end of
// what was written. Needs number_text_capacity bytes at `out`: those after
// the end may be changed.
char* write_fixed(char* out, float value, int width, int decimals);

#endif  // NUMBERS_NUMBER_TEXT_H
