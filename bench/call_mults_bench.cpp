// What a call would bring, asked on every keystroke and for every spot: one
// call on logs of 5,000 and 50,000 contacts. The ratio of the two medians
// shows whether the view scans the log or a list that grows with it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/bench_once.h"
#include "bench/bench_log.h"
#include "engine/call_mults.h"
#include "engine/contest_names.h"

using namespace quorva;

namespace {

// Calls whose WPX prefixes keep coming as the log grows, as in a real WPX log:
// the digits of the prefix range over a fiftieth of the log's length, so the
// prefix list grows about tenfold from 5,000 to 50,000 contacts.
void GrowPrefixes(bench::BenchLog& w) {
  const std::size_t numbers = std::max<std::size_t>(10, w.log.size() / 50);
  for (TQSOData& q : w.log) {
    std::string call = bench::kDxPrefixes[w.rng() % std::size(bench::kDxPrefixes)];
    call += std::to_string(w.rng() % numbers);
    const int letters = 1 + static_cast<int>(w.rng() % 3);
    for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + w.rng() % 26);
    q.Call = call;
    q.DXPrefix = w.Ctx().Country(q.Call).Prefix;
  }
}

void Run(benchmark::State& state, std::string_view name, int kinds) {
  bench::BenchLog w(static_cast<std::size_t>(state.range(0)), name, bench::kDxPrefixes);
  w.contest.MultCount = kinds;
  // The prefix contests start with empty lists, which grow with the log.
  if (kinds == 2) w.CqWwLists();
  else GrowPrefixes(w);
  w.Score();
  state.counters["list_entries"] = static_cast<double>(w.state.Mults1.size());
  const std::vector<TQSOData> scratch = w.Probes();
  TMultArray mults;
  std::size_t i = 0;
  for (auto _ : state) {
    TQSOData q = scratch[i++ % scratch.size()];
    GetCallMults(w.Ctx(), q, mults);
    benchmark::DoNotOptimize(mults.data());
  }
}

// Countries and zones from fixed lists.
void BM_GetCallMultsCqWw(benchmark::State& state) { Run(state, kCqWwDxCw, 2); }
// A prefix list that grew with the log.
void BM_GetCallMultsWpx(benchmark::State& state) { Run(state, kCqWpxCw, 1); }

}  // namespace

BENCHMARK(BM_GetCallMultsCqWw)->Arg(5000)->Arg(50000)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetCallMultsWpx)->Arg(5000)->Arg(50000)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
