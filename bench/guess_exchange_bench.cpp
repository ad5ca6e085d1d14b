// Exchange prediction against the length of the log: one call on logs of 5,000
// and 50,000 contacts. It runs on every keystroke and for every spot, so its
// cost must not follow the log (the ratio of the two medians shows it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/contest_names.h"
#include "engine/guess_exchange.h"

using namespace quorva;

namespace {

const std::filesystem::path kDataDir = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";

const char* const kPrefixes[] = {"K", "W", "N", "DL", "F", "G", "JA", "UA", "UA9", "RA3", "VE", "I", "EA", "SP", "UR", "PY"};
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

  World(std::size_t contacts, std::string_view name) {
    if (!LoadPrefixListFromFile(countries, "/usr/share/hamradio-files/cty.dat"))
      LoadPrefixListFromText(countries, "Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n    DL;\n");
    LoadPrefixListFromFile(alt, (kDataDir / "cty_rus.dat").string());
    contest.Name = std::string(name);
    contest.Bands = {"160m", "80m", "40m", "20m", "15m", "10m"};
    contest.Modes = {"CW", "SSB"};
    station.Call = "DL1ABC";
    station.Country = "DL";
    station.Cont = "EU";
    for (int i = 0; i < 80; ++i) domestic.push_back({std::to_string(i / 10) + static_cast<char>('A' + i % 10), "XX"});
    log.reserve(contacts);
    for (std::size_t i = 0; i < contacts; ++i) {
      TQSOData q;
      q.QSOId = "1_" + std::to_string(i);
      q.Call = RandomCall(rng);
      q.Band = kBands[rng() % std::size(kBands)];
      q.Mode = "CW";
      q.QSOTime = "12:00";
      q.RcvdExch = std::to_string(1 + rng() % 40);
      q.Points = 1;
      log.push_back(std::move(q));
    }
    state.LogIndex.Rebuild(log);
  }
};

// Calls to ask about: half logged before, half new.
std::vector<std::string> Probes(World& w) {
  std::vector<std::string> calls;
  for (int i = 0; i < 512; ++i) calls.push_back(i % 2 ? w.log[w.rng() % w.log.size()].Call : RandomCall(w.rng));
  return calls;
}

void Guess(benchmark::State& state, std::string_view contest) {
  World w(static_cast<std::size_t>(state.range(0)), contest);
  auto calls = Probes(w);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(GuessExchange(w.Ctx(), calls[i++ % calls.size()], true));
}

// The earlier exchange, else the zone from the country list.
void BM_GuessExchangeCqWw(benchmark::State& state) { Guess(state, kCqWwDxCw); }
// The earlier exchange, else the district list and the domestic list.
void BM_GuessExchangeRda(benchmark::State& state) { Guess(state, kRda); }

}  // namespace

BENCHMARK(BM_GuessExchangeCqWw)->Arg(5000)->Arg(50000)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuessExchangeRda)->Arg(5000)->Arg(50000)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
