// Scoring speed against the length of the log: the log check, the multiplier
// derivation and the commit of one contact (flushed to disk) on logs of 5,000
// and 50,000 contacts. The ratio of the two medians shows whether a step
// scans the log.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <memory>
#include <random>

#include "bench/bench_once.h"
#include "bench/bench_log.h"
#include "contests/log_check.h"
#include "engine/contest_names.h"
#include "engine/log_totals.h"
#include "engine/mult_rules.h"
#include "engine/qso_points.h"
#include "engine/rule_text.h"

using namespace quorva;

namespace {

// A growing multiplier list whose length follows the log (prefix-like names),
// the hardest case for the derivation's search.
void PrefixRow(const MultRuleInput&, TQSOData& q, MultForm& out) {
  // One multiplier kind per contact, named from the call's head of four characters as rules::Head
  // gives it, so most new calls add a new entry.
  out.kinds = 1;
  out.kind[0] = {true, rules::Head(q.Call, 4), 0, true};
}
// CQ WPX worlds score through PrefixRow; any other contest name gets its registered row from
// FindMultRow.
const MultRow* BenchRows(std::string_view name) {
  static const MultRow row{{kCqWpxCw}, PrefixRow};
  return name == kCqWpxCw ? &row : FindMultRow(name);
}

const char* const kPrefixes[] = {"K", "W", "N", "DL", "F", "G", "JA", "UA", "UA9", "VE", "I", "EA", "SP", "OK", "HA", "PY"};

std::string RandomCall(std::mt19937& rng) { return bench::RandomCall(rng, kPrefixes); }

// Holds everything a ScoringContext is built from; Ctx() makes a fresh context over these members
// on each call.
struct World {
  TContest contest;
  ScoringState state;
  TQSODataArr log;
  CountryList countries, alt;
  TDomesticList domestic;
  TStationCFG station;
  TQSODataArr prev;
  std::string logFile;
  // A fixed seed gives the same log and probes on every run.
  std::mt19937 rng{12345};

  ScoringContext Ctx() { return ScoringContext{contest, state, log, countries, alt, domestic, station, prev, logFile}; }

  // A random contact numbered i; its DXPrefix comes from the country list, so the list must be
  // loaded before any contact is made.
  TQSOData Contact(std::size_t i) {
    TQSOData q;
    q.QSOId = "1_" + std::to_string(i);
    q.Call = RandomCall(rng);
    q.Band = bench::kBands[rng() % std::size(bench::kBands)];
    q.Mode = "CW";
    q.QSOTime = "12:00";
    q.SentExch = std::to_string(i + 1);
    q.RcvdExch = std::to_string(1 + rng() % 40);
    q.DXPrefix = Ctx().Country(q.Call).Prefix;
    return q;
  }

  World(std::size_t contacts, std::string_view name) {
    // Falls back to a single-entry list so the world still builds without the hamradio-files
    // package.
    if (!LoadPrefixListFromFile(countries, "/usr/share/hamradio-files/cty.dat"))
      LoadPrefixListFromText(countries, "Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n    DL;\n");
    contest.Name = std::string(name);
    contest.Bands = {"160m", "80m", "40m", "20m", "15m", "10m"};
    contest.Modes = {"CW", "SSB"};
    contest.MultCount = 1;
    station.Call = "DL1ABC";
    station.Country = "DL";
    station.Cont = "EU";
    // A name of its own each world: a log name the program wrote before is
    // held, and a file made anew under it would be refused as replaced.
    static int worlds = 0;
    logFile = (std::filesystem::temp_directory_path() /
               ("quorva-scoring-bench-" + std::to_string(::getpid()) + "-" + std::to_string(contacts) + "-" +
                std::to_string(++worlds) + ".qdk"))
                  .string();
    // Room for 100,000 contacts beyond the start, so appending that many never moves the log.
    log.reserve(contacts + 100000);
    for (std::size_t i = 0; i < contacts; ++i) {
      TQSOData q = Contact(i);
      // Points are computed against the log as it stands before this contact.
      q.Points = CalcQSOPoints(Ctx(), q).Points;
      log.push_back(std::move(q));
    }
    // The log file holds the whole log before any commit appends to it.
    if (const LogIoResult r = RewriteLogFile(logFile, log, false); !r) throw std::runtime_error(r.error);
    // Totals and multiplier bands are cleared before the recalculation, so the state reflects
    // exactly this log with BenchRows.
    ResetLogTotals(state);
    ClearMultBands(state);
    RecalcLogTotals(Ctx(), BenchRows);
  }
  ~World() { std::filesystem::remove(logFile); }
};

// Calls to ask about: half logged before, half new.
std::vector<std::string> Probes(World& w) {
  std::vector<std::string> calls;
  // Odd entries are calls already logged; even ones are new random calls, which may still match a
  // logged one by chance.
  for (int i = 0; i < 512; ++i) calls.push_back(i % 2 ? w.log[w.rng() % w.log.size()].Call : RandomCall(w.rng));
  return calls;
}

void BM_CheckQSO(benchmark::State& state) {
  World w(static_cast<std::size_t>(state.range(0)), kCqWwDxCw);
  auto calls = Probes(w);
  TDateTime now = EncodeDateTime(2024, 3, 2, 12, 0);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CheckQSO(w.Ctx(), calls[i++ % calls.size()], "20m", "CW", now));
}

void BM_CheckQSOTours(benchmark::State& state) {
  // Same probes and time as BM_CheckQSO, under a different contest name.
  World w(static_cast<std::size_t>(state.range(0)), kRusChampCw);
  auto calls = Probes(w);
  TDateTime now = EncodeDateTime(2024, 3, 2, 12, 0);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CheckQSO(w.Ctx(), calls[i++ % calls.size()], "20m", "CW", now));
}

void BM_CheckNewMults(benchmark::State& state) {
  World w(static_cast<std::size_t>(state.range(0)), kCqWpxCw);
  std::vector<TQSOData> contacts;
  // Numbered past the end of the log and never added to it, so every pass checks against the same
  // log and state.
  for (int i = 0; i < 512; ++i) contacts.push_back(w.Contact(w.log.size() + i));
  std::size_t i = 0;
  for (auto _ : state) {
    TQSOData q = contacts[i++ % contacts.size()];
    benchmark::DoNotOptimize(CheckNewMults(w.Ctx(), q, &w.log.back(), BenchRows));
  }
}

// Only AddQSO is timed; making the contact, its points and its multipliers happens with the timer
// paused.
void BM_CommitQSO(benchmark::State& state) {
  World w(static_cast<std::size_t>(state.range(0)), kCqWpxCw);
  std::size_t n = w.log.size();
  for (auto _ : state) {
    state.PauseTiming();
    // n carries on past the last logged identifier, so each committed contact gets a new QSOId.
    TQSOData q = w.Contact(n++);
    q.Points = CalcQSOPoints(w.Ctx(), q).Points;
    MultResult r = CheckNewMults(w.Ctx(), q, &w.log.back(), BenchRows);
    state.ResumeTiming();
    if (!AddQSO(w.Ctx(), q, r)) state.SkipWithError("append failed");
  }
}

}  // namespace

// Two log sizes, ten times apart; their medians' ratio shows whether a step grows with the log.
BENCHMARK(BM_CheckQSO)->Arg(5000)->Arg(50000)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true);
BENCHMARK(BM_CheckQSOTours)->Arg(5000)->Arg(50000)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true);
BENCHMARK(BM_CheckNewMults)->Arg(5000)->Arg(50000)->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true);
BENCHMARK(BM_CommitQSO)->Arg(5000)->Arg(50000)->Iterations(bench::Iterations(300))->Repetitions(bench::Repetitions(5))->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
