// Random typed answers for tests that compare a fast way of reading with
// the plain one. The tokens lie at every boundary of the plain numbers
// (nine and ten digits, the 32-bit limits, signs, leading zeros). Among
// them are numbers that the plain reading refuses, words with NULs, GBK
// bytes and very long tokens. They are separated by every kind of white
// space and line end, a lone CR included.
#ifndef TESTS_RANDOM_TYPING_H
#define TESTS_RANDOM_TYPING_H

#include <random>
#include <string>

// Returns `tokens` tokens, each followed by white space (sometimes CR LF).
std::string random_typing(std::mt19937& random, int tokens);

// The sizes of the reads that the bytes of one text are split into, so that
// the end of the input's buffer falls everywhere: all at once, and a few
// odd sizes.
constexpr std::size_t typing_chunks[] = {1 << 20, 2, 3, 7, 64};

#endif  // TESTS_RANDOM_TYPING_H
