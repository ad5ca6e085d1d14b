// Log synchronisation on the station: a station holding a log of n contacts
// connects to a quorvahub holding n contacts and merges the server's log, as
// every connection begins (the whole "Sinhronize!"), through the server's
// synchronisation port. The station is quorvadesk itself (DeskApp) with its
// log file, scoring and the windows a team station has open, so that what
// the windows do with each change is counted. The server runs in a process
// of its own (quorva_bench_hub: quorvahub's window and core on free ports),
// so that its work is not counted as the station's. Most contacts are on both
// sides and the same; some are newer on either side, some on one side only,
// a few deleted on the server. One run does 5,000 into 5,000 and 50,000 into
// 50,000.
//
// Measured: the merge (from the end of the server's log to the end of the
// merge, totals and windows included) and the whole synchronisation from the
// connect on, and the longest time the event loop did not come round while
// it ran (a 1 ms timer's longest gap): what the operator feels as a frozen
// window, below 100 ms. The merge is linear when merge_ratio stays at most 12.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_once.h"
#include "bench/bench_station.h"
#include "engine/log_edit.h"

namespace quorva {
namespace {

using Clock = std::chrono::steady_clock;

// A log as the stations that logged it hold it: its multiplier texts derived.
void Score(TQSODataArr& log) {
  DeskSession s;
  bench::SetUpContest(s);
  s.LogQSOs = std::move(log);
  ResetLogTotals(s.Contest.Scoring);
  RecalcLogTotals(s.Scoring());
  log = std::move(s.LogQSOs);
}

// The two logs of one size.
struct SyncLogs {
  TQSODataArr station, server;
  std::size_t expected = 0;  // contacts in the station's log after the merge

  explicit SyncLogs(std::size_t n) {
    std::mt19937 rng(7);
    const TDateTime t0 = EncodeDateTime(2024, 3, 5, 12, 0, 0);
    auto contact = [&](std::string id, std::size_t k) {
      return bench::RandomContact(rng, std::move(id), t0 + static_cast<double>(k) / 86400.0);
    };
    const std::size_t shared = n * 95 / 100, own = n - shared;
    for (std::size_t k = 0; k < shared; ++k) {
      TQSOData q = contact(std::to_string(1 + k % 9) + "_" + std::to_string(k), k);
      TQSOData s = q;
      if (k % 50 == 7) q.ModTime += 0.01;  // edited here: goes up as E
      if (k % 50 == 31) {                   // edited on the server: taken over
        s.ModTime += 0.01;
        s.RcvdExch = "05";
      }
      if (k % 100 == 63) {  // deleted on the server: taken over as deleted
        s.ModTime += 0.01;
        s.Points = -1;
      }
      station.push_back(std::move(q));
      server.push_back(std::move(s));
    }
    for (std::size_t k = 0; k < own; ++k) {
      station.push_back(contact("1_x" + std::to_string(k), shared + k));  // the server lacks: goes up as N
      TQSOData s = contact("2_x" + std::to_string(k), shared + k);        // the station lacks: appended
      if (k % 20 == 3) s.Points = -1;                               // deleted there, never held here
      else ++expected;
      server.push_back(std::move(s));
    }
    expected += station.size();
    Score(station);
    Score(server);
  }
};

struct SyncRun {
  double mergeMs = 0, syncMs = 0, stallMs = 0;
  std::string error;
};

// One station and one server in a fresh directory, the station quorvadesk
// itself with its log and windows; it connects, and the synchronisation that
// the connection starts runs once.
SyncRun RunSync(const SyncLogs& logs) {
  SyncRun run;
  const std::filesystem::path dir = bench::FreshRunDir("sync");
  if (!RewriteLogFile((dir / "server" / "dorviksrv.dat").string(), logs.server, false)) {
    run.error = "the server's log could not be written";
    return run;
  }
  bench::HubProcess server(dir / "server");
  if (server.MainPort() == 0 || server.SyncPort() == 0) {
    run.error = "the server did not start";
    return run;
  }

  bench::CountingMessages messages;
  {
    bench::DeskStation station(dir, logs.station, messages);
    if (!station.error.empty()) {
      run.error = station.error;
      return run;
    }
    TeamClient& client = station.Client();
    DeskSession& session = station.Session();
    bool merging = false;
    Clock::time_point mergeStart, mergeEnd;
    client.OnSyncWaiting = [&, shown = client.OnSyncWaiting](bool on) {
      merging = on;
      (on ? mergeStart : mergeEnd) = Clock::now();
      if (shown) shown(on);
    };
    bench::StallWatch stalls;
    const Clock::time_point start = Clock::now();
    station.LogIn(server);
    const bool done = bench::LoopUntil([&] { return station.InStep() && !merging && mergeEnd > mergeStart; });
    const Clock::time_point end = Clock::now();
    const double longest = stalls.StopAt(end);
    if (!done) {
      run.error = "the synchronisation did not end in time";
      return run;
    }
    if (session.LogQSOs.size() != logs.expected || messages.errors > 0) {
      run.error = "the merged log is not what it should be";
      return run;
    }
    run.mergeMs = std::chrono::duration<double, std::milli>(end - mergeStart).count();
    run.syncMs = std::chrono::duration<double, std::milli>(end - start).count();
    run.stallMs = longest;
  }
  server.Stop();
  std::filesystem::remove_all(dir);
  return run;
}

void BM_Sync(benchmark::State& state) {
  bench::App();
  const std::string startDir = StartDir();
  static const SyncLogs small(5000), big(50000);
  std::vector<double> merge5, merge50, sync5, sync50, ratios;
  double stall = 0;
  for (auto _ : state) {
    const SyncRun a = RunSync(small);
    const SyncRun b = a.error.empty() ? RunSync(big) : a;
    SetStartDir(startDir);
    if (!b.error.empty()) {
      state.SkipWithError(b.error.c_str());
      return;
    }
    merge5.push_back(a.mergeMs);
    merge50.push_back(b.mergeMs);
    sync5.push_back(a.syncMs);
    sync50.push_back(b.syncMs);
    ratios.push_back(b.mergeMs / a.mergeMs);
    stall = std::max({stall, a.stallMs, b.stallMs});
    state.SetIterationTime((a.syncMs + b.syncMs) / 1000.0);
  }
  state.counters["merge_ms_5000"] = bench::Median(merge5);
  state.counters["merge_ms_50000"] = bench::Median(merge50);
  state.counters["merge_ratio"] = bench::Median(ratios);
  state.counters["sync_ms_5000"] = bench::Median(sync5);
  state.counters["sync_ms_50000"] = bench::Median(sync50);
  state.counters["sync_ratio"] = bench::Median(sync50) / bench::Median(sync5);
  state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_Sync)->UseManualTime()->Iterations(bench::Iterations(5))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorva
