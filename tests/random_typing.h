// Typed answers at random for tests that compare a fast way of reading
// with the plain one: tokens at every boundary of the plain numbers (nine
// and ten digits, the 32-bit limits, signs, leading zeros), numbers the
// plain reading refuses, words with NULs, GBK bytes, a lone CR and very
// long tokens, between every kind of white space and line end.
#ifndef TESTS_RANDOM_TYPING_H
#define TESTS_RANDOM_TYPING_H

#include <random>
#include <string>

// `tokens` tokens, each followed by white space (CR LF among it).
std::string random_typing(std::mt19937& random, int tokens);

// How the bytes of one text are split into reads, to set the end of the
// input's buffer everywhere: all at once, and a few odd sizes.
constexpr std::size_t typing_chunks[] = {1 << 20, 2, 3, 7, 64};

#endif  // TESTS_RANDOM_TYPING_H
