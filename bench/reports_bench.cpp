// Cabrillo speed: the whole log of 50,000 contacts against writing the same
// number of lines with one plain formatted write each.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "reports/cabrillo.h"

using namespace quorva;

namespace {

// The number of contacts in the log, also used to report items per second.
constexpr std::size_t kContacts = 50000;

// Calls repeat every ten contacts, the sent serial counts from 1, and the frequency steps by 100
// Hz over 300 values: i = 299 gives 14,054,900.
TQSODataArr MakeLog() {
  TQSODataArr log(kContacts);
  for (std::size_t i = 0; i < kContacts; ++i) {
    TQSOData& q = log[i];
    q.QSOId = "1_60123" + std::to_string(i % 1000);
    q.QSODate = 46088;
    q.QSOTime = "12:34";
    q.Call = "UA" + std::to_string(i % 10) + "ABC";
    q.Band = "20m";
    q.Freq = 14025000 + static_cast<double>(i % 300) * 100;
    q.Mode = "CW";
    q.RSTSent = "599";
    q.SentExch = std::to_string(i + 1);
    q.RSTRcvd = "599";
    q.RcvdExch = "16";
    q.Points = 3;
  }
  return log;
}

void BM_CabrilloLog(benchmark::State& state) {
  const TQSODataArr log = MakeLog();
  TContest contest;
  contest.Name = "CQ WW DX Contest (CW)";
  contest.CabrilloName = "CQ-WW-CW";
  // The format comes from the benchmark argument, 1 or 5 as registered below.
  contest.CabrilloFormat = static_cast<uint8_t>(state.range(0));
  CabrilloAnswers answers;
  answers.Call = "UA9XYZ";
  for (auto _ : state) {
    CabrilloResult r = BuildCabrillo({contest, log, 123456, {}, nullptr}, answers, "");
    benchmark::DoNotOptimize(r.lines.data());
  }
  // Items are contacts, so the report reads as contacts per second and the two benchmarks compare
  // directly.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kContacts));
}
BENCHMARK(BM_CabrilloLog)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The baseline: the same columns through one snprintf per line.
void BM_PlainFormattedLines(benchmark::State& state) {
  const TQSODataArr log = MakeLog();
  for (auto _ : state) {
    std::vector<std::string> lines;
    lines.reserve(log.size());
    char buf[160];
    for (const TQSOData& q : log) {
      // Date, time and own call are literals, so only the per-contact columns are formatted; the
      // frequency is shown in kHz, 14,025,000 giving 14025.
      int n = std::snprintf(buf, sizeof buf, "QSO: %5ld %2s %10s %4s %-13s %-3s %-6s %-13s %-3s %-6s %-1s",
                            static_cast<long>(q.Freq / 1000), q.Mode.c_str(), "2026-03-07", "1234", "UA9XYZ",
                            q.RSTSent.c_str(), q.SentExch.c_str(), q.Call.c_str(), q.RSTRcvd.c_str(),
                            q.RcvdExch.c_str(), " ");
      lines.emplace_back(buf, static_cast<std::size_t>(n));
    }
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kContacts));
}
BENCHMARK(BM_PlainFormattedLines)->Unit(benchmark::kMillisecond);

}  // namespace
