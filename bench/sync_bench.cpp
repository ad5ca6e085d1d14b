// Log synchronisation on the station ("Sinhronize!"): a station holding a log
// of n contacts merges the log of a quorvahub holding n contacts, through the
// server's synchronisation port and the station's own client with its log
// file, its scoring and its log grid. The server runs in a process of its
// own (quorva_bench_hub: quorvahub's window and core on free ports), so that
// its work is not counted as the station's. Most contacts are on both sides and the
// same; some are newer on either side, some on one side only, a few deleted
// on the server. One run does 5,000 into 5,000 and 50,000 into 50,000.
//
// Measured: the merge (from the end of the server's log to the end of the
// merge, totals and windows included) and the whole synchronisation from the
// command on, and the longest time the event loop did not come round while
// it ran (a 1 ms timer's longest gap): what the operator feels as a frozen
// window. The merge is linear when merge_ratio stays at most 12.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_once.h"
#include "bench_log.h"
#include "desk/desk_session.h"
#include "desk/log_views.h"
#include "desk/operator_messages.h"
#include "engine/app_paths.h"
#include "engine/clock.h"
#include "engine/contest_names.h"
#include "engine/log_edit.h"
#include "engine/log_file.h"
#include "engine/log_totals.h"
#include "windows/qso_list_win.h"
#include "windows/team_client.h"

namespace quorva {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLoopLimitMs = 120000;

QApplication& App() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "quorva-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);  // never destroyed, as Qt cannot be torn down at exit
  }();
  return *app;
}

bool LoopUntil(const std::function<bool()>& cond) {
  QElapsedTimer t;
  t.start();
  QTimer wake;
  wake.start(5);
  while (!cond()) {
    if (t.elapsed() > kLoopLimitMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

struct CountingMessages : OperatorMessages {
  int errors = 0;
  void Error(const std::string&) override { ++errors; }
  bool Confirm(const std::string&) override { return true; }
};

// The station's contest: CQ WW with its country and zone lists.
void SetUpContest(DeskSession& session) {
  auto contest = std::make_shared<TContest>();
  contest->Name = std::string(kCqWwDxCw);
  contest->MultCount = 2;
  contest->TourLength = -1;
  contest->Bands = {"160m", "80m", "40m", "20m", "15m", "10m"};
  contest->Modes = {"CW", "SSB"};
  session.Contest.CurrentContest = contest;
  if (!LoadPrefixListFromFile(session.Contest.Countries, "/usr/share/hamradio-files/cty.dat"))
    LoadPrefixListFromText(session.Contest.Countries,
                           "Germany:                  14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n    DL;\n");
  for (const TCountry& c : session.Contest.Countries.Countries) session.Contest.Scoring.Mults1.push_back({c.Prefix, {}});
  for (int z = 1; z <= 40; ++z)
    session.Contest.Scoring.Mults2.push_back({z < 10 ? "0" + IntToStr(z) : IntToStr(z), {}});
  session.Contest.StationCFG.Call = "DL1ABC";
  session.Contest.StationCFG.Country = "DL";
  session.Contest.StationCFG.Cont = "EU";
}

// A log as the stations that logged it hold it: its multiplier texts derived.
void Score(TQSODataArr& log) {
  DeskSession s;
  SetUpContest(s);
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
      TQSOData q;
      q.QSOId = std::move(id);
      q.QSODate = EncodeDateTime(2024, 3, 5);
      q.QSOTime = "12:00";
      q.Call = bench::RandomCall(rng, bench::kDxPrefixes);
      q.Band = bench::kBands[rng() % std::size(bench::kBands)];
      q.Mode = "CW";
      q.RSTSent = q.RSTRcvd = "599";
      q.SentExch = "14";
      q.RcvdExch = IntToStr(static_cast<int32_t>(1 + rng() % 40));
      q.Points = 1;
      q.ModTime = t0 + static_cast<double>(k) / 86400.0;
      return q;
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

// One station and one server in a fresh directory, the station with a scored
// log and its grid; the synchronisation runs once.
SyncRun RunSync(const SyncLogs& logs) {
  SyncRun run;
  // A directory of its own each run: a log name written before is held by the
  // program, and a file of that name made anew would be refused as replaced.
  static int runs = 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("quorva-sync-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "server");
  SetStartDir(dir.string());

  if (!RewriteLogFile((dir / "server" / "dorviksrv.dat").string(), logs.server, false)) {
    run.error = "the server's log could not be written";
    return run;
  }
  // The server runs as a process of its own, as at a contest.
  QProcess server;
  server.setProgram(QStringLiteral(QUORVA_BENCH_HUB));
  server.setArguments({QString::fromStdString((dir / "server").string())});
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.start();
  quint16 mainPort = 0, syncPort = 0;
  if (server.waitForStarted(10000) && server.waitForReadyRead(30000)) {
    const QStringList ports = QString::fromUtf8(server.readLine()).trimmed().split(' ');
    if (ports.size() == 2) {
      mainPort = static_cast<quint16>(ports[0].toUInt());
      syncPort = static_cast<quint16>(ports[1].toUInt());
    }
  }
  auto stopServer = [&] {
    server.closeWriteChannel();
    if (!server.waitForFinished(10000)) {
      server.kill();
      server.waitForFinished(10000);
    }
  };
  if (mainPort == 0 || syncPort == 0) {
    stopServer();
    run.error = "the server did not start";
    return run;
  }

  DeskSession session;
  SetUpContest(session);
  session.LogFileName = (dir / "station.qdk").string();
  session.LogQSOs = logs.station;
  if (!RewriteLogFile(session.LogFileName, session.LogQSOs, false) || !LoadLogFile(session.LogFileName, session.LogQSOs) ||
      !RebuildLogTotals(session.Scoring(), true)) {
    run.error = "the station's log could not be prepared";
    return run;
  }

  CountingMessages messages;
  TeamClient client(session, messages);
  LogWindowsHost host;
  LogWindowsContext ctx{session.Contest, session.LogQSOs, session.PrevQSOs, session.LogFileName, session.BandPlan,
                        session.QuorvaIni, messages,      client,           host};
  TQSOListWin grid(ctx);
  grid.show();
  client.SetGrid(&grid);
  bool serial = false, merging = false;
  Clock::time_point mergeStart, mergeEnd;
  client.OnSentExchange = [&](const std::string&) { serial = true; };
  client.OnSyncWaiting = [&](bool on) {
    merging = on;
    (on ? mergeStart : mergeEnd) = Clock::now();
  };
  client.OnTotalsChanged = [&] { grid.LogReloaded(); };
  TNetwork& cfg = client.Config();
  cfg.PCName = "PC1";
  cfg.StationID = 1;
  cfg.ServerAddr = "127.0.0.1";
  cfg.Port = mainPort;
  client.SyncPort = syncPort;
  client.SetNetworkMode(true);
  client.Connect1Click();
  if (!LoopUntil([&] { return client.Connected() && serial; })) {
    run.error = "the station could not log in";
    return run;
  }

  // The event loop's heartbeat: the longest gap between two ticks.
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  Clock::time_point last = Clock::now();
  double longest = 0;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  });
  tick.start(1);
  last = Clock::now();
  const Clock::time_point start = Clock::now();
  client.Sinhronize1Click();
  const bool done = LoopUntil([&] {
    return !client.Synchronizing() && client.Pending() == 0 && !merging &&
           mergeEnd > mergeStart;
  });
  const Clock::time_point end = Clock::now();
  // What came round after the last tick counts too.
  longest = std::max(longest, std::chrono::duration<double, std::milli>(end - last).count());
  tick.stop();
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
  client.Leave();
  stopServer();
  std::filesystem::remove_all(dir);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_Sync(benchmark::State& state) {
  App();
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
  state.counters["merge_ms_5000"] = Median(merge5);
  state.counters["merge_ms_50000"] = Median(merge50);
  state.counters["merge_ratio"] = Median(ratios);
  state.counters["sync_ms_5000"] = Median(sync5);
  state.counters["sync_ms_50000"] = Median(sync50);
  state.counters["sync_ratio"] = Median(sync50) / Median(sync5);
  state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_Sync)->UseManualTime()->Iterations(bench::Iterations(5))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorva
