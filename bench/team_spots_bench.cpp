// What the team and the cluster bring to a station over a weekend, with a
// CQ WW log, the real CTY.DAT and the program's own handlers:
// - Team edit: an E from another station (a call or band corrected) handled
//   by the station's team client: the record replaced on disk and the totals
//   moved. 50,000 contacts may cost at most twice 5,000. The counter
//   rebuild_us gives what a rebuild of the whole log costs for comparison.
// - Spots: a keystroke in the entry model while the spot table holds 50 or
//   5,000 spots and the on-frequency and spot-update workers search it on
//   their threads (5,000 at most 1.2 times 50); and one team spot stored in a
//   table of 500 or 5,000 spots through the cluster rules with the desk's own
//   host (5,000 at most 3 times 500).
// - Telnet spots: one new spot from the cluster node entered into a table of
//   500 or 30,000 live spots (none expired, so the new one is added; 30,000 at
//   most 3 times 500).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "bench/bench_log.h"
#include "desk/cluster_host.h"
#include "desk/desk_session.h"
#include "desk/new_qso_model.h"
#include "desk/outside_devices.h"
#include "desk/team_link.h"
#include "engine/contest_names.h"
#include "engine/log_edit.h"
#include "net/cluster_lines.h"
#include "net/spot_workers.h"
#include "windows/team_client.h"

namespace quorva {
namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "quorva-bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  new QApplication(argc, argv);
}

struct NoMessages : OperatorMessages {
  int errors = 0;
  void Error(const std::string&) override { ++errors; }
  bool Confirm(const std::string&) override { return true; }
};

double MedianUs(std::vector<double> us) {
  if (us.empty()) return 0;
  std::nth_element(us.begin(), us.begin() + static_cast<std::ptrdiff_t>(us.size() / 2), us.end());
  return us[us.size() / 2];
}

// A station's desk session holding a scored CQ WW log of the given length,
// on disk in a directory of its own.
struct DeskWorld {
  std::filesystem::path dir;
  DeskSession session;
  bench::BenchLog log;
  std::string error;

  explicit DeskWorld(std::size_t contacts) : log(contacts, kCqWwDxCw, bench::kDxPrefixes) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorva-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
      error = "no temporary directory";
      return;
    }
    dir = tmpl;
    log.contest.MultCount = 2;
    log.contest.TourLength = -1;
    log.CqWwLists();
    ContestSession& c = session.Contest;
    c.CurrentContest = std::make_shared<TContest>(log.contest);
    c.Scoring = log.state;
    c.Countries = log.countries;
    c.AltCountries = log.alt;
    c.StationCFG = log.station;
    c.StationCFG.CQ = "14";
    session.LogQSOs = log.log;
    for (std::size_t i = 0; i < session.LogQSOs.size(); ++i) session.LogQSOs[i].ModTime = 45000 + i / 1e6;
    session.LogFileName = (dir / "station.qdk").string();
    session.BandPlan.BandPlan = {{"160m", 1800000, 2000000, 1800000, 1840000, 1838000, 0},
                                 {"80m", 3500000, 3800000, 3500000, 3600000, 3580000, 0},
                                 {"40m", 7000000, 7200000, 7000000, 7040000, 7035000, 0},
                                 {"20m", 14000000, 14350000, 14000000, 14100000, 14070000, 0},
                                 {"15m", 21000000, 21450000, 21000000, 21150000, 21070000, 0},
                                 {"10m", 28000000, 29700000, 28000000, 28300000, 28070000, 0}};
    if (!RewriteLogFile(session.LogFileName, session.LogQSOs, false)) {
      error = "the log could not be written";
      return;
    }
    // Totals, marks and indexes as after loading the log.
    if (!RebuildLogTotals(session.Scoring(), true)) error = "the totals could not be built";
  }
  ~DeskWorld() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

void BM_TeamEdit(benchmark::State& state) {
  EnsureApp();
  DeskWorld w(static_cast<std::size_t>(state.range(0)));
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  NoMessages messages;
  TeamClient client(w.session, messages);
  TQSODataArr& log = w.session.LogQSOs;
  std::mt19937 rng(3);
  std::vector<double> us;
  for (auto _ : state) {
    const std::size_t at = rng() % log.size();
    TQSOData q = log[at];
    // The other station corrected the call or the band.
    if (rng() % 2)
      q.Call = w.log.RandomCall();
    else
      q.Band = bench::kBands[rng() % std::size(bench::kBands)];
    q.ModTime += 1;
    const TNetMessage e = TNetMessage::Contact("E", q);
    const auto start = std::chrono::steady_clock::now();
    client.Net().HandleMessage(e);
    const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    us.push_back(took);
    state.SetIterationTime(took / 1e6);
  }
  // The totals must be what a rebuild gives, or the figure means nothing.
  const ScoringContext c = w.session.Scoring();
  const int32_t points = c.Scoring.TotalPoints, mults = c.Scoring.TotalMults;
  const auto start = std::chrono::steady_clock::now();
  RebuildLogTotals(c, false);
  state.counters["rebuild_us"] =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  if (points != c.Scoring.TotalPoints || mults != c.Scoring.TotalMults || messages.errors)
    state.SkipWithError("the totals after the edits differ from a rebuild");
  state.counters["median_us"] = MedianUs(std::move(us));
  state.counters["log_contacts"] = static_cast<double>(log.size());
}
BENCHMARK(BM_TeamEdit)->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The spot table of a station running the cluster rules against its log.
struct SpotWorld : DeskWorld {
  NoTeamLink team;
  NoMessages messages;
  OutsideDevices devices;
  DeskClusterHost host{session, team, messages, devices};
  ClusterSpots spots{session.Spots, host};
  std::mt19937 rng{9};
  int minute = 0;

  SpotWorld(std::size_t contacts, std::size_t spotCount) : DeskWorld(contacts) {
    host.EntryBandList = [this] { return session.Contest.CurrentContest->Bands; };
    host.EntryModeList = [this] { return session.Contest.CurrentContest->Modes; };
    while (session.Spots.Size() < spotCount) AddSpot();
  }
  // A team station's spot somewhere in the CW segments.
  std::optional<SpotKey> AddSpot() {
    const TBandInfo& band = session.BandPlan.BandPlan[rng() % session.BandPlan.BandPlan.size()];
    const double hz = band.CWFreq + static_cast<double>(rng() % 400) * 100.0;
    char time[8];
    std::snprintf(time, sizeof time, "%02d%02d", (minute / 60) % 24, minute % 60);
    ++minute;
    return spots.AddSpot(FormatSpotLine(log.RandomCall(), time, "DL1ABC", hz), false);
  }
};

void BM_SpotAdd(benchmark::State& state) {
  EnsureApp();
  SpotWorld w(20000, static_cast<std::size_t>(state.range(0)));
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  std::vector<double> us;
  std::vector<SpotKey> added;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<SpotKey> key = w.AddSpot();
    const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    us.push_back(took);
    state.SetIterationTime(took / 1e6);
    // The table keeps its size: the spot goes again before the next one.
    if (key) w.session.Spots.Delete(*key);
  }
  state.counters["median_us"] = MedianUs(std::move(us));
  state.counters["spots"] = static_cast<double>(w.session.Spots.Size());
}
BENCHMARK(BM_SpotAdd)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TelnetSpotEntry(benchmark::State& state) {
  EnsureApp();
  SpotWorld w(20000, static_cast<std::size_t>(state.range(0)));
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  constexpr int32_t kSpotLife = 3600;  // every spot of the table is live
  std::vector<double> us;
  for (auto _ : state) {
    const TBandInfo& band = w.session.BandPlan.BandPlan[w.rng() % w.session.BandPlan.BandPlan.size()];
    const std::string line =
        FormatSpotLine(w.log.RandomCall(), "1200", "W3LPL", band.CWFreq + static_cast<double>(w.rng() % 400) * 100.0);
    const auto start = std::chrono::steady_clock::now();
    const std::optional<SpotKey> key = w.spots.TelnetAddSpot(line, false, kSpotLife);
    const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    us.push_back(took);
    state.SetIterationTime(took / 1e6);
    // The table keeps its size: a spot that came new goes again before the next one.
    if (key && w.session.Spots.Size() > static_cast<std::size_t>(state.range(0))) w.session.Spots.Delete(*key);
  }
  state.counters["median_us"] = MedianUs(std::move(us));
  state.counters["spots"] = static_cast<double>(w.session.Spots.Size());
}
BENCHMARK(BM_TelnetSpotEntry)->Arg(500)->Arg(30000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SpotKeystroke(benchmark::State& state) {
  EnsureApp();
  SpotWorld w(20000, static_cast<std::size_t>(state.range(0)));
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  // The entry model with the desk's lists, and the two spot workers running
  // on threads of their own as in the program.
  ProgramOptions options = DefaultOptions();
  AutoSendSettings autoSend;
  EntrySwitches switches;
  TQSODataArr prev, deleted;
  EntryModel model(EntryEnvironment{w.session.Contest, w.session.LogQSOs, prev, deleted, w.session.LogFileName,
                                    w.session.BandPlan, options, autoSend, switches},
                   EntryPorts{});
  model.FormActivate(true);
  model.SelectBand(3);
  OnFreqWorker onFreq(w.session.Spots);
  SpotUpdateWorker update(w.session.Spots);
  std::atomic<int> served{0};
  onFreq.OnResult = [&](const OnFreqResult&) { ++served; };
  update.OnMarked = [&](std::vector<SpotRecord>) { ++served; };
  std::jthread onFreqThread([&](std::stop_token stop) { onFreq.Run(stop); });
  std::jthread updateThread([&](std::stop_token stop) { update.Run(stop); });

  std::vector<std::string> calls;
  for (int i = 0; i < 200; ++i)
    calls.push_back(i % 2 ? w.session.LogQSOs[w.rng() % w.session.LogQSOs.size()].Call : w.log.RandomCall());
  std::vector<double> us;
  std::size_t call = 0, pos = 0;
  int32_t hz = 14025000;
  for (auto _ : state) {
    // The rig moved and a contact was saved: the workers search the table
    // while the key is being analysed.
    onFreq.RequestFreq(hz += 100, 250);
    update.RequestPass();
    const std::string& c = calls[call];
    const auto start = std::chrono::steady_clock::now();
    model.SetCall(c.substr(0, ++pos));
    const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    us.push_back(took);
    state.SetIterationTime(took / 1e6);
    if (pos == c.size()) {
      model.Clear();
      pos = 0;
      call = (call + 1) % calls.size();
    }
  }
  onFreqThread.request_stop();
  updateThread.request_stop();
  state.counters["median_us"] = MedianUs(std::move(us));
  state.counters["spots"] = static_cast<double>(w.session.Spots.Size());
  state.counters["worker_passes"] = served.load();
}
BENCHMARK(BM_SpotKeystroke)->Arg(50)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorva
