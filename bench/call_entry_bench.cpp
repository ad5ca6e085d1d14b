// What the entry window asks on every keystroke of a call: what the call would
// bring and the exchange it is expected to send, both for the same call on the
// same log of 5,000 or 50,000 contacts. Their sum must not follow the length of
// the log (the ratio of the two medians shows it).
#include <benchmark/benchmark.h>

#include "bench/bench_once.h"
#include "bench/bench_log.h"
#include "engine/call_mults.h"
#include "engine/contest_names.h"
#include "engine/guess_exchange.h"

using namespace quorva;

namespace {

void Both(benchmark::State& state, bench::BenchLog& w) {
  w.Score();
  const std::vector<TQSOData> probes = w.Probes();
  TMultArray mults;
  std::size_t i = 0;
  for (auto _ : state) {
    TQSOData q = probes[i++ % probes.size()];
    GetCallMults(w.Ctx(), q, mults);
    benchmark::DoNotOptimize(mults.data());
    benchmark::DoNotOptimize(GuessExchange(w.Ctx(), q.Call, true));
  }
}

// Countries and zones from fixed lists; the earlier exchange, else the zone.
void BM_CallEntryCqWw(benchmark::State& state) {
  bench::BenchLog w(static_cast<std::size_t>(state.range(0)), kCqWwDxCw, bench::kDxPrefixes);
  w.contest.MultCount = 2;
  w.CqWwLists();
  Both(state, w);
}
// Districts from the exchange; the earlier exchange, else the district and domestic lists.
void BM_CallEntryRda(benchmark::State& state) {
  bench::BenchLog w(static_cast<std::size_t>(state.range(0)), kRda, bench::kDxAndRussianPrefixes);
  w.contest.MultCount = 1;
  Both(state, w);
}

}  // namespace

BENCHMARK(BM_CallEntryCqWw)->Arg(5000)->Arg(50000)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CallEntryRda)->Arg(5000)->Arg(50000)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
