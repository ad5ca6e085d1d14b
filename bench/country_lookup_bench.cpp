// Country lookup over the real CTY.DAT: the indexed FindCountry against the
// plain scan over the aliases in file order, on one 10,000-call sample. The
// sample is checked for equal answers before anything is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/app_paths.h"
#include "engine/country_list.h"
#include "engine/file_util.h"
#include "tests/engine/call_sample.h"

namespace quorva {
namespace {

struct LookupData {
  CountryList list;
  std::vector<std::string> calls;
  std::string error;
  double scanSeconds = 0;  // one pass over the sample
};

const LookupData& Data() {
  static const LookupData data = [] {
    LookupData d;
    std::string path = FindFileNoCase(StartDir(), "CTY.DAT");
    if (!FileExists(path)) path = "/usr/share/hamradio-files/cty.dat";
    if (!LoadPrefixListFromFile(d.list, path) || d.list.AddPrefixes.empty()) {
      d.error = "no country file (CTY.DAT in the start directory or " + path + ")";
      return d;
    }
    d.calls = testing::MakeCallSample(d.list, 10000);
    auto start = std::chrono::steady_clock::now();
    std::vector<TCountry> slow(d.calls.size());
    for (std::size_t i = 0; i < d.calls.size(); ++i) FindCountryByScan(d.list, nullptr, d.calls[i], slow[i]);
    d.scanSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (std::size_t i = 0; i < d.calls.size(); ++i) {
      TCountry fast;
      FindCountry(d.list, nullptr, d.calls[i], fast);
      if (!(fast == slow[i])) {
        d.error = "indexed and scanned answers differ for " + d.calls[i];
        break;
      }
    }
    return d;
  }();
  return data;
}

void BM_FindCountryIndexed(benchmark::State& state) {
  const LookupData& d = Data();
  if (!d.error.empty()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  TCountry country;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    for (const std::string& call : d.calls) {
      FindCountry(d.list, nullptr, call, country);
      benchmark::DoNotOptimize(country);
    }
  double perPass = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.calls.size()));
  // How many times faster than the scan pass timed while checking the answers.
  state.counters["times_faster_than_scan"] = d.scanSeconds / perPass;
}
BENCHMARK(BM_FindCountryIndexed)->Unit(benchmark::kMillisecond);

void BM_FindCountryScan(benchmark::State& state) {
  const LookupData& d = Data();
  if (!d.error.empty()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  TCountry country;
  for (auto _ : state)
    for (const std::string& call : d.calls) {
      FindCountryByScan(d.list, nullptr, call, country);
      benchmark::DoNotOptimize(country);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.calls.size()));
}
BENCHMARK(BM_FindCountryScan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorva
