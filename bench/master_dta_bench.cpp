// The calls window's database built from Debian's MASTER.SCP (about 85,000
// calls) by the same builder as quorvamaster, loaded by the same reader as the
// window: one search, as run on every keystroke in the call field, against a
// plain substring scan of the same calls ("search_to_scan" in CPU time, target
// at most 0.1), and the build of the whole file from the list (target under 1 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_util.h"
#include "engine/master_call_db.h"
#include "engine/master_dta_builder.h"

namespace quorva {
namespace {

constexpr const char* kMasterScp = "/usr/share/hamradio-files/MASTER.SCP";

std::string TempPath() {
  return (std::filesystem::temp_directory_path() / ("quorva-bench-scp-" + std::to_string(::getpid()) + ".dta"))
      .string();
}

struct ScpData {
  std::string text;
  std::vector<std::string> calls;
  TMasterCallDB db;
  std::string error;
};

const ScpData& Data() {
  static const ScpData data = [] {
    ScpData d;
    if (!ReadWholeFile(kMasterScp, d.text)) {
      d.error = std::string("no ") + kMasterScp + " (package hamradio-files)";
      return d;
    }
    d.calls = ReadCallList(d.text);
    const MasterDtaBuild build = BuildMasterDta(d.calls);
    const std::string path = TempPath();
    if (!build.Error.empty() || !WriteFileAtomically(path, build.Bytes, false) || !d.db.LoadFromFile(path, d.error))
      d.error = "cannot build the database: " + build.Error + d.error;
    std::filesystem::remove(path);
    return d;
  }();
  return data;
}

// Every call of the list that contains the pattern, in list order.
void PlainScan(const std::vector<std::string>& calls, std::string_view pattern, std::vector<std::string>& found) {
  found.clear();
  for (const std::string& call : calls)
    if (call.find(pattern) != std::string::npos) found.push_back(call);
}

// CPU time of this thread: the machine may be shared, and time spent waiting
// for a core belongs to neither side of the comparison.
double ThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double MedianScanSeconds(const std::vector<std::string>& calls, std::string_view pattern) {
  std::vector<double> times;
  std::vector<std::string> found;
  for (int i = 0; i < 21; ++i) {
    const double start = ThreadSeconds();
    PlainScan(calls, pattern, found);
    benchmark::DoNotOptimize(found.data());
    times.push_back(ThreadSeconds() - start);
  }
  std::nth_element(times.begin(), times.begin() + 10, times.end());
  return times[10];
}

void BM_MasterScpSearch(benchmark::State& state, const char* pattern) {
  const ScpData& d = Data();
  if (!d.error.empty()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  TMasterCallDB& db = const_cast<TMasterCallDB&>(d.db);
  std::vector<std::string> scanned;
  PlainScan(d.calls, pattern, scanned);
  db.Search(pattern);
  if (db.Results() != scanned) {
    state.SkipWithError("the database and the scan find different calls");
    return;
  }
  const double scanBefore = MedianScanSeconds(d.calls, pattern);
  const double start = ThreadSeconds();
  for (auto _ : state) {
    db.Search(pattern);
    benchmark::DoNotOptimize(db.Results().data());
  }
  const double perSearch = (ThreadSeconds() - start) / static_cast<double>(state.iterations());
  // Both sides in CPU time; the scan again after the searches, the better of the two.
  const double scanSeconds = std::min(scanBefore, MedianScanSeconds(d.calls, pattern));
  state.counters["found"] = static_cast<double>(db.Results().size());
  state.counters["calls"] = static_cast<double>(d.calls.size());
  state.counters["scan_us"] = scanSeconds * 1e6;
  state.counters["search_to_scan"] = perSearch / scanSeconds;
}
// "DL" has the largest block of the list (about 2,500 calls); the others are
// what an operator has typed after a few keys.
BENCHMARK_CAPTURE(BM_MasterScpSearch, largest_pair, "DL")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MasterScpSearch, three_chars, "K1A")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MasterScpSearch, suffix, "3AB")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MasterScpSearch, whole_call, "W1AW")->Unit(benchmark::kMicrosecond);

void BM_MasterScpPlainScan(benchmark::State& state, const char* pattern) {
  const ScpData& d = Data();
  if (!d.error.empty()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  std::vector<std::string> found;
  for (auto _ : state) {
    PlainScan(d.calls, pattern, found);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK_CAPTURE(BM_MasterScpPlainScan, largest_pair, "DL")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MasterScpPlainScan, three_chars, "K1A")->Unit(benchmark::kMicrosecond);

// What quorvamaster does: the list read from its text, the database built and
// written to a file.
void BM_MasterScpBuild(benchmark::State& state) {
  const ScpData& d = Data();
  if (!d.error.empty()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  const std::string path = TempPath();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const MasterDtaBuild build = BuildMasterDta(ReadCallList(d.text));
    if (!WriteFileAtomically(path, build.Bytes, false)) {
      state.SkipWithError("cannot write the database");
      break;
    }
    bytes = build.Bytes.size();
  }
  std::filesystem::remove(path);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MasterScpBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorva
