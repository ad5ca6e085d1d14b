#pragma once
// What the benchmarks of a station at a team contest share: the Qt
// application they run in, an event loop run until a condition holds, boxes
// that count the errors, the station's contest (CQ WW with its country and
// zone lists) and its contacts, quorvahub as a process of its own
// (quorva_bench_hub), the station logged in to it, and the longest time the
// event loop did not come round while a benchmark ran.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_app.h"
#include "bench/bench_log.h"
#include "contests/contest_selection.h"
#include "desk/desk_session.h"
#include "desk/log_views.h"
#include "desk/operator_messages.h"
#include "engine/app_paths.h"
#include "engine/clock.h"
#include "engine/contest_names.h"
#include "engine/log_edit.h"
#include "engine/log_file.h"
#include "engine/log_totals.h"
#include "engine/file_util.h"
#include "tests/engine/cq_ww_contest.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/qso_list_win.h"
#include "windows/team_client.h"

namespace quorva::bench {

// The longest any wait of a station's event loop may take.
inline constexpr int kLoopLimitMs = 120000;


inline bool LoopUntil(const std::function<bool()>& cond) {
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
inline void SetUpContest(DeskSession& session) {
  auto contest = test::CqWwContest();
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

// A counted CW contact of the contest with a random call, band and zone, last
// changed at modTime.
inline TQSOData RandomContact(std::mt19937& rng, std::string id, TDateTime modTime) {
  TQSOData q;
  q.QSOId = std::move(id);
  q.QSODate = EncodeDateTime(2024, 3, 5);
  q.QSOTime = "12:00";
  q.Call = RandomCall(rng, kDxPrefixes);
  q.Band = kBands[rng() % std::size(kBands)];
  q.Mode = "CW";
  q.RSTSent = q.RSTRcvd = "599";
  q.SentExch = "14";
  q.RcvdExch = IntToStr(static_cast<int32_t>(1 + rng() % 40));
  q.Points = 1;
  q.ModTime = modTime;
  return q;
}

// The session's contacts written to its log file, read back and scored, as
// the program opens a log.
inline bool OpenLog(DeskSession& session) {
  return RewriteLogFile(session.LogFileName, session.LogQSOs, false) &&
         LoadLogFile(session.LogFileName, session.LogQSOs) && RebuildLogTotals(session.Scoring(), true);
}

// A directory of its own for each run, with the server's below it, as the
// start directory: a log name written before is held by the program, and a
// file of that name made anew would be refused as replaced.
inline std::filesystem::path FreshRunDir(std::string_view name) {
  static int runs = 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("quorva-" + std::string(name) + "-bench-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(++runs));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "server");
  SetStartDir(dir.string());
  return dir;
}

// quorvahub as a process of its own, as at a contest, on the directory dir;
// its ports are 0 when it did not start. It ends when stopped or destroyed.
class HubProcess {
 public:
  explicit HubProcess(const std::filesystem::path& dir) {
    process_.setProgram(QStringLiteral(QUORVA_BENCH_HUB));
    process_.setArguments({QString::fromStdString(dir.string())});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (process_.waitForStarted(10000) && process_.waitForReadyRead(30000)) {
      const QStringList ports = QString::fromUtf8(process_.readLine()).trimmed().split(' ');
      if (ports.size() == 2) {
        mainPort_ = static_cast<quint16>(ports[0].toUInt());
        syncPort_ = static_cast<quint16>(ports[1].toUInt());
      }
    }
  }
  ~HubProcess() { Stop(); }
  HubProcess(const HubProcess&) = delete;
  HubProcess& operator=(const HubProcess&) = delete;

  quint16 MainPort() const { return mainPort_; }
  quint16 SyncPort() const { return syncPort_; }
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) {
      process_.kill();
      process_.waitForFinished(10000);
    }
  }

 private:
  QProcess process_;
  quint16 mainPort_ = 0, syncPort_ = 0;
};

// The station's team client with its log grid shown, as the program has
// them: the grid follows the totals, and the station is logged in once the
// server's serial has come.
struct TeamStation {
  TeamStation(DeskSession& session, OperatorMessages& messages)
      : client(session, messages),
        ctx{session.Contest, session.LogQSOs, session.PrevQSOs, session.LogFileName, session.BandPlan,
            session.QuorvaIni, messages,      client,           host},
        grid(ctx) {
    grid.show();
    client.SetGrid(&grid);
    client.OnSentExchange = [this](const std::string&) { serial = true; };
    client.OnTotalsChanged = [this] { grid.LogReloaded(); };
  }
  TeamStation(const TeamStation&) = delete;
  TeamStation& operator=(const TeamStation&) = delete;

  // Logs in to the hub as "PC1", station 1.
  void LogIn(const HubProcess& hub) {
    TNetwork& cfg = client.Config();
    cfg.PCName = "PC1";
    cfg.StationID = 1;
    cfg.ServerAddr = "127.0.0.1";
    cfg.Port = hub.MainPort();
    client.SyncPort = hub.SyncPort();
    client.SetNetworkMode(true);
    client.Connect1Click();
  }
  bool LoggedIn() { return client.Connected() && serial; }

  TeamClient client;
  LogWindowsHost host;
  LogWindowsContext ctx;
  TQSOListWin grid;
  bool serial = false;
};

// quorvadesk itself (DeskApp) on the run's directory, the start directory,
// as at a contest: CQ WW with Debian's country list, the station's log, and
// the windows a team station has open (entry, statistics, previous contacts,
// log grid, multipliers, DX info), each painted (offscreen) as it changes.
// error is set when it did not start with the log.
class DeskStation {
 public:
  DeskStation(const std::filesystem::path& dir, const TQSODataArr& log, OperatorMessages& messages) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(QUORVA_DATA_DIR))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
    std::error_code ec;
    fs::copy_file("/usr/share/hamradio-files/cty.dat", dir / "CTY.DAT", ec);
    if (ec) {
      error = "Debian's hamradio-files are not installed";
      return;
    }
    const int contest = ContestListIndexOf(kCqWwDxCw);
    // The keyer datagrams go to a port of the benchmark's own.
    if (contest < 0 ||
        !WriteFileAtomically((dir / "quorva.ini").string(), "[PropertiesWin]\r\neKeyerPort=22836\r\n", false) ||
        !WriteFileAtomically((dir / "default.ini").string(),
                             "[General]\r\nContest=" + std::to_string(contest) +
                                 "\r\n[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=28\r\neCQ=14\r\n"
                                 "eCont=EU\r\n",
                             false) ||
        !RewriteLogFile((dir / "default.qdk").string(), log, false)) {
      error = "the station's directory could not be prepared";
      return;
    }
    app_ = std::make_unique<DeskApp>(&messages);
    app_->MainForm().show();
    if (!LoopUntil([&] { return !app_->MainForm().FirstActivation; }) || app_->Session().LogQSOs.size() != log.size()) {
      error = "the program did not start with the log";
      return;
    }
    for (const char* button : {"sbNew", "sbContestStat", "sbPrev", "sbQSOList", "sbMults", "sbDXinfo"})
      if (QAction* a = app_->MainForm().Action(QString::fromLatin1(button)); a && !a->isChecked()) a->trigger();
    Client().OnSentExchange = nullptr;
  }
  ~DeskStation() {
    if (!app_) return;
    app_->MainForm().close();
    app_.reset();
  }
  DeskStation(const DeskStation&) = delete;
  DeskStation& operator=(const DeskStation&) = delete;

  DeskApp& App() { return *app_; }
  TeamClient& Client() { return app_->Team(); }
  DeskSession& Session() { return app_->Session(); }

  // Network mode on and "Connect to server" as "PC1", station 1: once
  // admitted, the station synchronises with the hub by itself.
  void LogIn(const HubProcess& hub) {
    TNetwork& cfg = Client().Config();
    cfg.PCName = "PC1";
    cfg.StationID = 1;
    cfg.ServerAddr = "127.0.0.1";
    cfg.Port = hub.MainPort();
    Client().SyncPort = hub.SyncPort();
    TMainForm& f = app_->MainForm();
    if (QAction* mode = f.Action(QStringLiteral("Networkmode1")); !mode->isChecked()) mode->trigger();
    f.Action(QStringLiteral("Connecttoserver1"))->trigger();
  }
  // Admitted, and the synchronisation of the connection has ended.
  bool InStep() {
    TeamClient& c = Client();
    return c.Admitted() && !c.Synchronizing() && !c.Net().Merging() && c.Pending() == 0;
  }

  std::string error;

 private:
  std::unique_ptr<DeskApp> app_;
};

// The event loop's heartbeat from its making on: the longest gap between two
// ticks of a 1 ms timer.
class StallWatch {
 public:
  StallWatch() {
    tick_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_, &QTimer::timeout, [this] { Beat(std::chrono::steady_clock::now()); });
    tick_.start(1);
    last_ = std::chrono::steady_clock::now();
  }
  // The longest gap, what came round after the last tick until end counted too.
  double StopAt(std::chrono::steady_clock::time_point end) {
    Beat(end);
    tick_.stop();
    return longestMs_;
  }

 private:
  void Beat(std::chrono::steady_clock::time_point now) {
    longestMs_ = std::max(longestMs_, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
  }

  QTimer tick_;
  std::chrono::steady_clock::time_point last_;
  double longestMs_ = 0;
};

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace quorva::bench
