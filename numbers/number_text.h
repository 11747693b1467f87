// Numbers written as printf writes them, without printf's cost: the
// programs print thousands of them a second when driven by scripts.
#ifndef NUMBERS_NUMBER_TEXT_H
#define NUMBERS_NUMBER_TEXT_H

#include <cstddef>

// Room for any number these write, and all that write_fixed works in.
constexpr std::size_t number_text_capacity = 64;

// Writes `value` as "%lld" does; returns the end of what was written.
char* write_decimal(char* out, long long value);

// Writes `value`, a float widened to double, as "%*.*f" does with `width`
// (0 to 15) and `decimals` (0 to 9): rounded to nearest, ties to even, on
// the exact binary value. Returns the end of what was written. Needs
// number_text_capacity bytes at `out`: those after the end may be changed.
char* write_fixed(char* out, float value, int width, int decimals);

#endif  // NUMBERS_NUMBER_TEXT_H
