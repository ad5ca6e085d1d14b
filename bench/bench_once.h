#pragma once
// A run that only shows every benchmark works (the test command sets
// QUORVA_BENCH_ONCE=1 and picks each benchmark's smallest size): the
// benchmarks that fix their number of iterations run a few of them. Its
// figures mean nothing; a benchmark that reports an error fails it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace quorva::bench {

inline bool Once() {
  static const bool once = std::getenv("QUORVA_BENCH_ONCE") != nullptr;
  return once;
}

// n iterations, or at most three in a run that only checks.
inline benchmark::IterationCount Iterations(benchmark::IterationCount n) {
  return Once() ? std::min<benchmark::IterationCount>(n, 3) : n;
}

// n repetitions, or one in a run that only checks.
inline int Repetitions(int n) { return Once() ? 1 : n; }

}  // namespace quorva::bench
