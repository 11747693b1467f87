// The benchmark's clock: seconds on the monotonic clock, for measuring
// spans of time.
#ifndef BENCH_SECONDS_NOW_H
#define BENCH_SECONDS_NOW_H

#include <time.h>

inline double seconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

#endif  // BENCH_SECONDS_NOW_H
