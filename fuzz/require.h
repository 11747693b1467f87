// How a fuzz check fails: it says which promise is broken and aborts, so
// that libFuzzer keeps the input that broke it.
#ifndef FUZZ_REQUIRE_H
#define FUZZ_REQUIRE_H

#include <cstdio>
#include <cstdlib>

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}

#endif  // FUZZ_REQUIRE_H
