// What a call would bring, asked on every keystroke and for every spot: one
// call on logs of 5,000 and 50,000 contacts. The ratio of the two medians
// shows whether the view scans the log or a list that grows with it.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/call_mults.h"
#include "engine/contest_names.h"
#include "engine/log_totals.h"
#include "engine/numbers.h"

using namespace quorva;

namespace {

const char* const kPrefixes[] = {"K", "W", "N", "DL", "F", "G", "JA", "UA", "UA9", "VE", "I", "EA", "SP", "OK", "HA", "PY",
                                 "S5", "9A", "LZ", "YO", "OH", "SM", "LA", "ON", "PA", "HB", "OE", "VK", "ZL", "LU"};
const char* const kBands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};

std::string RandomCall(std::mt19937& rng) {
  std::string call = kPrefixes[rng() % std::size(kPrefixes)];
  call += static_cast<char>('0' + rng() % 10);
  int letters = 1 + static_cast<int>(rng() % 3);
  for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + rng() % 26);
  return call;
}

struct World {
  TContest contest;
  ScoringState state;
  TQSODataArr log;
  CountryList countries, alt;
  TDomesticList domestic;
  TStationCFG station;
  TQSODataArr prev;
  std::string logFile;
  std::mt19937 rng{4242};

  ScoringContext Ctx() { return ScoringContext{contest, state, log, countries, alt, domestic, station, prev, logFile}; }

  World(std::size_t contacts, std::string_view name, int kinds) {
    if (!LoadPrefixListFromFile(countries, "/usr/share/hamradio-files/cty.dat"))
      LoadPrefixListFromText(countries, "Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n    DL;\n");
    contest.Name = std::string(name);
    contest.Bands = {"160m", "80m", "40m", "20m", "15m", "10m"};
    contest.Modes = {"CW", "SSB"};
    contest.MultCount = kinds;
    station.Call = "DL1ABC";
    station.Country = "DL";
    station.Cont = "EU";
    // The lists a CQ WW definition builds; the prefix contests start empty.
    if (kinds == 2) {
      for (const TCountry& c : countries.Countries) state.Mults1.push_back({c.Prefix, {}});
      for (int z = 1; z <= 40; ++z) state.Mults2.push_back({z < 10 ? "0" + IntToStr(z) : IntToStr(z), {}});
    }
    log.reserve(contacts);
    for (std::size_t i = 0; i < contacts; ++i) {
      TQSOData q;
      q.QSOId = "1_" + std::to_string(i);
      q.Call = RandomCall(rng);
      q.Band = kBands[rng() % std::size(kBands)];
      q.Mode = "CW";
      q.QSOTime = "12:00";
      q.RcvdExch = IntToStr(1 + rng() % 40);
      q.DXPrefix = Ctx().Country(q.Call).Prefix;
      q.Points = 1;
      log.push_back(std::move(q));
    }
    ResetLogTotals(state);
    ClearMultBands(state);
    RecalcLogTotals(Ctx());
  }
};

void Run(benchmark::State& state, std::string_view name, int kinds) {
  World w(static_cast<std::size_t>(state.range(0)), name, kinds);
  std::vector<TQSOData> scratch;
  for (int i = 0; i < 512; ++i) {
    TQSOData q;
    q.Call = i % 2 ? w.log[w.rng() % w.log.size()].Call : RandomCall(w.rng);
    q.Band = "20m";
    q.Mode = "CW";
    q.QSOTime = "12:00";
    q.RcvdExch = IntToStr(1 + w.rng() % 40);
    scratch.push_back(q);
  }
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

BENCHMARK(BM_GetCallMultsCqWw)->Arg(5000)->Arg(50000)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetCallMultsWpx)->Arg(5000)->Arg(50000)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
