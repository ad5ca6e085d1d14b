// Exchange prediction against the length of the log: one call on logs of 5,000
// and 50,000 contacts. It runs on every keystroke and for every spot, so its
// cost must not follow the log (the ratio of the two medians shows it).
#include <benchmark/benchmark.h>

#include "bench/bench_once.h"
#include "bench/bench_log.h"
#include "engine/contest_names.h"
#include "engine/guess_exchange.h"

using namespace quorva;

namespace {

void Guess(benchmark::State& state, std::string_view contest) {
  bench::BenchLog w(static_cast<std::size_t>(state.range(0)), contest, bench::kDxAndRussianPrefixes);
  w.state.LogIndex.Rebuild(w.log);
  const std::vector<TQSOData> probes = w.Probes();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(GuessExchange(w.Ctx(), probes[i++ % probes.size()].Call, true));
}

// The earlier exchange, else the zone from the country list.
void BM_GuessExchangeCqWw(benchmark::State& state) { Guess(state, kCqWwDxCw); }
// The earlier exchange, else the district list and the domestic list.
void BM_GuessExchangeRda(benchmark::State& state) { Guess(state, kRda); }

}  // namespace

BENCHMARK(BM_GuessExchangeCqWw)->Arg(5000)->Arg(50000)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuessExchangeRda)->Arg(5000)->Arg(50000)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
