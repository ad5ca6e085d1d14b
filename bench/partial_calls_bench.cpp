// One partial-callsign search, as run on every keystroke in the call field, on
// a database of 30,000 generated calls: a common pair ("1A"), a fragment with a
// wildcard and a rare pair. PartialDupeList: the logged calls containing the
// fragment and those not valid now, on a CQ WW log of 50,000 different calls,
// for the fragments of calls typed key by key (two characters and more), half
// of the calls in the log.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/contest_names.h"
#include "engine/log_check.h"
#include "engine/master_call_db.h"
#include "engine/scoring_context.h"
#include "tests/engine/master_dta_sample.h"
#include "engine/file_util.h"

namespace quorva {
namespace {

// Builds count pseudo-random calls: a prefix from kPrefixes, one digit, one to three letters and,
// for about one call in twenty, "/P"; for example "DL", 3 and "AB" give "DL3AB". Duplicates are
// kept, so a caller that needs different calls must filter them.
std::vector<std::string> MakeCalls(std::size_t count) {
  static const char* const kPrefixes[] = {"K", "W", "N", "AA", "KB", "VE", "DL", "G", "F", "I", "UA", "RA", "JA",
                                          "VK", "PY", "LU", "SP", "OK", "OH", "SM", "EA", "ON", "PA", "HA", "YO"};
  // A fixed seed gives the same calls on every run, so the "found" counters can be compared
  // between runs.
  std::mt19937 rng(20261212);
  std::vector<std::string> calls;
  calls.reserve(count);
  while (calls.size() < count) {
    std::string c = kPrefixes[rng() % std::size(kPrefixes)];
    c += static_cast<char>('0' + rng() % 10);
    for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) c += static_cast<char>('A' + rng() % 26);
    if (rng() % 20 == 0) c += "/P";
    calls.push_back(std::move(c));
  }
  return calls;
}

// Built on the first call only: 30,000 calls are written to a file named after the process id,
// loaded through LoadFromFile as the window loads its database, and the file is removed. Any
// failure aborts the run rather than timing searches on an empty database.
TMasterCallDB& Db() {
  static TMasterCallDB db = [] {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quorva-bench-" + std::to_string(::getpid()) + ".dta")).string();
    TMasterCallDB d;
    std::string error;
    const bool ok = WriteFileAtomically(path, testing::BuildMasterDta(MakeCalls(30000)), false) &&
                    d.LoadFromFile(path, error);
    std::filesystem::remove(path);
    if (!ok) std::abort();
    return d;
  }();
  return db;
}

void BM_PartialSearch(benchmark::State& state, const char* pattern) {
  TMasterCallDB& db = Db();
  for (auto _ : state) {
    db.Search(pattern);
    benchmark::DoNotOptimize(db.Results().data());
  }
  // The count of the last search, which is the same for every pass because the pattern never
  // changes.
  state.counters["found"] = static_cast<double>(db.Results().size());
}

BENCHMARK_CAPTURE(BM_PartialSearch, common_pair, "1A");
BENCHMARK_CAPTURE(BM_PartialSearch, wildcard, "K?1AB");
// No prefix in kPrefixes has a Z, so "ZQ" can only come from the random letters after the digit.
BENCHMARK_CAPTURE(BM_PartialSearch, rare_pair, "ZQ");

// Builds a log of 50,000 different calls on random bands, then cycles PartialDupeList over the
// fragments of 40 source calls, each fragment against 20m CW at a fixed time.
void BM_PartialDupeList(benchmark::State& state) {
  static const char* const kBands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};
  TContest contest;
  contest.Name = std::string(kCqWwDxCw);
  ScoringState scoring;
  TQSODataArr log;
  const CountryList countries;
  const TDomesticList domestic;
  const TStationCFG station;
  const TQSODataArr previous;
  const std::string logFile;
  std::vector<std::string> calls;
  std::set<std::string> seen;
  for (std::string& c : MakeCalls(80000))
    if (seen.insert(c).second) calls.push_back(std::move(c));
  // 50,000 calls go into the log and unlogged sources reach index 50,039, so 50,100 distinct calls
  // cover both.
  if (calls.size() < 50100) {
    state.SkipWithError("too few different calls");
    return;
  }
  std::mt19937 rng(7);
  for (std::size_t i = 0; i < 50000; ++i) {
    TQSOData q;
    q.Call = calls[i];
    q.Band = kBands[rng() % 6];
    q.Mode = "CW";
    q.QSOTime = "12:00";
    q.QSOId = "1_" + std::to_string(i);
    log.push_back(std::move(q));
  }
  std::vector<std::string> fragments;
  for (std::size_t i = 0; i < 40; ++i) {
    // Odd i takes a logged call (i = 39 gives index 38,883, below 50,000); even i takes a call
    // past the log, so half the sources were never logged.
    const std::string& c = i % 2 ? calls[i * 997] : calls[50000 + i];
    // Every prefix of two characters or more: "DL3AB" gives "DL", "DL3", "DL3A" and "DL3AB".
    for (std::size_t n = 2; n <= c.size(); ++n) fragments.push_back(c.substr(0, n));
  }
  // Only the log and the contest name carry data; the country lists, station, previous log and log
  // file name stay empty.
  const ScoringContext ctx{contest, scoring, log, countries, countries, domestic, station, previous, logFile};
  const TDateTime now = EncodeDateTime(2026, 11, 28, 12, 0);
  std::size_t next = 0, listed = 0, lists = 0;
  std::vector<std::string> invalid;
  for (auto _ : state) {
    invalid.clear();
    const std::vector<std::string> found = PartialDupeList(ctx, fragments[next], "20m", "CW", invalid, now);
    benchmark::DoNotOptimize(found.data());
    listed += found.size();
    ++lists;
    next = (next + 1) % fragments.size();
  }
  // Guards the division when the loop ran no iteration.
  state.counters["calls_per_list"] = lists ? static_cast<double>(listed) / static_cast<double>(lists) : 0;
}
BENCHMARK(BM_PartialDupeList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorva
