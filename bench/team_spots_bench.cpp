// What the team and the cluster bring to a station over a weekend, with a
// CQ WW log, the real CTY.DAT and the program's own handlers:
// - Team edit: an E from another station (a call or band corrected) read
//   from a socket by the station's team client: the record replaced on disk,
//   the totals moved and the grid told. 50,000 contacts may cost at most
//   twice 5,000. The counter rebuild_us gives what a rebuild of the whole log
//   costs for comparison.
// - Spots: one team spot stored in a table of 500 or 5,000 spots through the
//   cluster rules with the desk's own host (5,000 at most 3 times 500). A
//   keystroke with the spot table is measured in the whole program
//   (desk_bench.cpp).
// - Telnet spots: one new spot from the cluster node entered into a table of
//   500 or 30,000 spots, half of them expired, so that the new one takes the
//   place of the spot expired longest (30,000 at most 3 times 500;
//   replaced_share, the share of new spots that replaced one, is 1).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <time.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "bench/bench_app.h"
#include "bench/bench_once.h"
#include "bench/bench_log.h"
#include "desk/cluster_host.h"
#include "desk/desk_session.h"
#include "desk/new_qso_model.h"
#include "desk/outside_devices.h"
#include "desk/team_link.h"
#include "engine/clock.h"
#include "engine/contest_names.h"
#include "engine/log_edit.h"
#include "net/cluster_lines.h"
#include "net/spot_workers.h"
#include "desk/log_views.h"
#include "net/net_message.h"
#include "windows/qso_list_win.h"
#include "windows/team_client.h"

namespace quorva {
namespace {


struct NoMessages : OperatorMessages {
  int errors = 0;
  void Error(const std::string&) override { ++errors; }
  bool Confirm(const std::string&) override { return true; }
};

double ThreadCpuUs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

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

// A station with its team client and log grid, connected to a server end in
// this process that admits it and then sends it what the test gives.
struct TeamStation {
  DeskWorld world;
  NoMessages messages;
  TeamClient client{world.session, messages};
  LogWindowsHost host;
  LogWindowsContext ctx{world.session.Contest, world.session.LogQSOs, world.session.PrevQSOs,
                        world.session.LogFileName, world.session.BandPlan, world.session.QuorvaIni,
                        messages, client, host};
  TQSOListWin grid{ctx};
  QTcpServer listener;
  QTcpServer syncListener;  // the synchronisation a connection begins with: an empty log
  QTcpSocket* peer = nullptr;
  std::mt19937 rng{3};

  explicit TeamStation(std::size_t contacts) : world(contacts) {
    if (!world.error.empty()) return;
    grid.show();
    client.SetGrid(&grid);
    client.OnTotalsChanged = [this] { grid.LogReloaded(); };
    if (!listener.listen(QHostAddress::LocalHost, 0)) {
      world.error = "no port for the server end";
      return;
    }
    if (!syncListener.listen(QHostAddress::LocalHost, 0)) {
      world.error = "no port for the server's synchronisation";
      return;
    }
    QObject::connect(&syncListener, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = syncListener.nextPendingConnection()) {
        TNetMessage end;
        end.SetCmd(net_cmd::kSyncEnd);
        s->write(reinterpret_cast<const char*>(end.data()), kNetMessageSize);
      }
    });
    client.SyncPort = syncListener.serverPort();
    TNetwork& cfg = client.Config();
    cfg.PCName = "PC1";
    cfg.StationID = 1;
    cfg.ServerAddr = "127.0.0.1";
    cfg.Port = listener.serverPort();
    client.SetNetworkMode(true);
    client.Connect1Click();
    NetFrameAssembler frames;
    bool answered = false;
    if (!RunUntil([&] {
          if (!peer && listener.hasPendingConnections()) peer = listener.nextPendingConnection();
          if (peer && !answered) {
            const QByteArray b = peer->readAll();
            frames.Feed(reinterpret_cast<const uint8_t*>(b.constData()), static_cast<std::size_t>(b.size()));
            while (auto m = frames.Next())
              if (m->Cmd() == "L") {
                TNetMessage ok = *m;
                ok.SetCmd(net_cmd::kLoginOk);
                peer->write(reinterpret_cast<const char*>(ok.data()), kNetMessageSize);
                answered = true;
              }
          }
          return answered && client.Connected();
        }))
      world.error = "the station did not log in";
    else if (!RunUntil([&] { return !client.Synchronizing() && !client.Net().Merging(); }))
      world.error = "the synchronisation a connection begins with did not end";
  }

  static bool RunUntil(const std::function<bool()>& cond) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!cond()) {
      if (std::chrono::steady_clock::now() > until) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
  }

  // Another station corrected a call or a band: its E comes through the
  // socket and the event loop handles it (file, totals, grid). The main
  // thread's CPU time from the write to the grid having it, in us.
  std::optional<double> Edit() {
    TQSODataArr& log = world.session.LogQSOs;
    const std::size_t at = rng() % log.size();
    TQSOData q = log[at];
    if (rng() % 2)
      q.Call = world.log.RandomCall();
    else
      q.Band = bench::kBands[rng() % std::size(bench::kBands)];
    q.ModTime += 1;
    const TNetMessage e = TNetMessage::Contact("E", q);
    peer->write(reinterpret_cast<const char*>(e.data()), kNetMessageSize);
    peer->flush();
    const double c0 = ThreadCpuUs();
    auto applied = [&] { return log[at].Call == q.Call && log[at].Band == q.Band && log[at].ModTime == q.ModTime; };
    if (!RunUntil(applied)) return std::nullopt;
    QCoreApplication::sendPostedEvents();  // the grid's repaint
    return ThreadCpuUs() - c0;
  }
};

// An E from another station, received from a socket by a station of 5,000
// and one of 50,000 contacts by turns: the event loop's time for it (main
// thread CPU: the read, the record replaced on disk, the totals moved, the
// grid). 50,000 may cost at most twice 5,000 (edit_ratio). rebuild_us is
// what a rebuild of the whole 50,000 log costs for comparison.
void BM_TeamEdit(benchmark::State& state) {
  bench::App();
  TeamStation small(5000), big(50000);
  for (TeamStation* s : {&small, &big})
    if (!s->world.error.empty()) {
      state.SkipWithError(s->world.error.c_str());
      return;
    }
  std::vector<double> us[2];
  int turn = 0;
  for (auto _ : state) {
    TeamStation& s = turn == 0 ? small : big;
    const std::optional<double> took = s.Edit();
    if (!took) {
      state.SkipWithError("an edit did not arrive");
      return;
    }
    us[turn].push_back(*took);
    state.SetIterationTime(*took / 1e6);
    turn = 1 - turn;
  }
  // The totals must be what a rebuild gives, or the figure means nothing.
  for (TeamStation* s : {&small, &big}) {
    const ScoringContext c = s->world.session.Scoring();
    const int32_t points = c.Scoring.TotalPoints, mults = c.Scoring.TotalMults;
    const auto start = std::chrono::steady_clock::now();
    if (const LogIoResult r = RebuildLogTotals(c, false); !r) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    state.counters["rebuild_us"] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (points != c.Scoring.TotalPoints || mults != c.Scoring.TotalMults || s->messages.errors)
      state.SkipWithError("the totals after the edits differ from a rebuild");
  }
  state.counters["loop_us_5000"] = MedianUs(us[0]);
  state.counters["loop_us_50000"] = MedianUs(us[1]);
  state.counters["edit_ratio"] = MedianUs(us[1]) / MedianUs(us[0]);
}
BENCHMARK(BM_TeamEdit)->Iterations(bench::Iterations(400))->UseManualTime()->Unit(benchmark::kMicrosecond);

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
  bench::App();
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
  bench::App();
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  SpotWorld w(20000, 0);
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  constexpr int32_t kSpotLife = 600;
  // A spot heard seconds ago (now less ago): live within the last ten
  // minutes, expired for longer.
  std::uniform_int_distribution<int> liveAgo(0, kSpotLife - 60), expiredAgo(kSpotLife + 60, 4 * kSpotLife);
  auto received = [&](int secondsAgo) {
    const TBandInfo& band = w.session.BandPlan.BandPlan[w.rng() % w.session.BandPlan.BandPlan.size()];
    TSpot s;
    s.dx = w.log.RandomCall();
    s.spoter = "W3LPL";
    s.freq = band.CWFreq + static_cast<int32_t>(w.rng() % 400) * 100;
    s.band = band.Name;
    s.mode = "CW";
    const TDateTime at = UtcClock().NowUtc() - secondsAgo / 86400.0;
    s.dt = std::floor(at);
    s.rtm = at - s.dt;
    return s;
  };
  // Half the table live, half expired at different ages.
  for (std::size_t i = 0; i < size; ++i) w.session.Spots.Append(received(i % 2 ? liveAgo(w.rng) : expiredAgo(w.rng)));
  std::vector<double> us;
  long replaced = 0;
  for (auto _ : state) {
    const TBandInfo& band = w.session.BandPlan.BandPlan[w.rng() % w.session.BandPlan.BandPlan.size()];
    const std::string line =
        FormatSpotLine(w.log.RandomCall(), "1200", "W3LPL", band.CWFreq + static_cast<double>(w.rng() % 400) * 100.0);
    const auto start = std::chrono::steady_clock::now();
    const std::optional<SpotKey> key = w.spots.TelnetAddSpot(line, false, kSpotLife);
    const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    us.push_back(took);
    state.SetIterationTime(took / 1e6);
    // The table keeps its size and its share of expired spots: the new spot
    // goes again and an expired one takes the place of the one it replaced.
    state.PauseTiming();
    if (w.session.Spots.Size() == size) ++replaced;
    if (key) w.session.Spots.Delete(*key);
    while (w.session.Spots.Size() < size) w.session.Spots.Append(received(expiredAgo(w.rng)));
    state.ResumeTiming();
  }
  state.counters["median_us"] = MedianUs(std::move(us));
  state.counters["spots"] = static_cast<double>(w.session.Spots.Size());
  // Each new spot took the place of an expired one.
  state.counters["replaced_share"] = state.iterations() ? static_cast<double>(replaced) / state.iterations() : 0;
  if (replaced == 0) state.SkipWithError("no new spot replaced an expired one");
}
BENCHMARK(BM_TelnetSpotEntry)->Arg(500)->Arg(30000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorva
