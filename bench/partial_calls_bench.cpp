// One partial-callsign search, as run on every keystroke in the call field, on
// a database of 30,000 generated calls: a common pair ("1A"), a fragment with a
// wildcard and a rare pair.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/master_call_db.h"
#include "tests/engine/master_dta_sample.h"
#include "engine/file_util.h"

namespace quorva {
namespace {

std::vector<std::string> MakeCalls(std::size_t count) {
  static const char* const kPrefixes[] = {"K", "W", "N", "AA", "KB", "VE", "DL", "G", "F", "I", "UA", "RA", "JA",
                                          "VK", "PY", "LU", "SP", "OK", "OH", "SM", "EA", "ON", "PA", "HA", "YO"};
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
  state.counters["found"] = static_cast<double>(db.Results().size());
}

BENCHMARK_CAPTURE(BM_PartialSearch, common_pair, "1A");
BENCHMARK_CAPTURE(BM_PartialSearch, wildcard, "K?1AB");
BENCHMARK_CAPTURE(BM_PartialSearch, rare_pair, "ZQ");

}  // namespace
}  // namespace quorva
