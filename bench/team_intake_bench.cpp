// A burst of team contacts taken in by a station: another station sends n
// contacts as fast as the network takes them, quorvahub (a process of its
// own, quorva_bench_hub) relays them, and the station's own client takes
// them into its log file, its totals and its log grid, as at a contest.
//
// Measured: from the first contact sent until the station holds every one
// (written and flushed), against a plain append of the same records to a
// file with one flush per 200 records (about what one read of the socket
// brings): intake_to_append; and against the least a station must do with
// them (each checked, scored and counted as a team contact is, and the
// same appends): intake_to_least, within a few times when the burst is taken
// in at the pace it comes. longest_stall_ms is the longest time the event
// loop did not come round meanwhile.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
#include "net/net_message.h"
#include "net/station_net.h"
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

TQSODataArr Burst(std::size_t n) {
  std::mt19937 rng(11);
  const TDateTime t0 = EncodeDateTime(2024, 3, 5, 12, 0, 0);
  TQSODataArr qs;
  qs.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    TQSOData q;
    q.QSOId = "2_" + std::to_string(k);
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
    qs.push_back(std::move(q));
  }
  return qs;
}

// The sending station: logs in as the logging program does and sends every
// contact as N, on a thread of its own.
class Sender {
 public:
  ~Sender() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  bool Connect(quint16 port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
    TNetMessage l = TNetMessage::Text("L", "PC2,2");
    NetMessageBytes answer{};
    if (!Write(l.data(), kNetMessageSize) || !Read(answer.data(), kNetMessageSize)) return false;
    TNetMessage c = TNetMessage::FromBytes(answer.data());
    if (c.Cmd() != "L#OK") return false;
    c.SetCmd("C");
    return Write(c.data(), kNetMessageSize);
  }
  void Start(const TQSODataArr& qs) {
    bytes_.clear();
    for (const TQSOData& q : qs) {
      const TNetMessage m = TNetMessage::Contact("N", q);
      bytes_.insert(bytes_.end(), m.data(), m.data() + kNetMessageSize);
    }
    thread_ = std::thread([this] {
      ok_ = Write(bytes_.data(), bytes_.size());
      // What the server relays back (its answers) is read away meanwhile.
    });
    drain_ = std::thread([this] {
      uint8_t buf[65536];
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) == 1 && ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT) <= 0) break;
      }
    });
  }
  bool Finish() {
    if (thread_.joinable()) thread_.join();
    stop_ = true;
    if (drain_.joinable()) drain_.join();
    return ok_;
  }

 private:
  bool Write(const uint8_t* data, std::size_t n) {
    while (n > 0) {
      const ssize_t w = ::send(fd_, data, n, MSG_NOSIGNAL);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      data += w;
      n -= static_cast<std::size_t>(w);
    }
    return true;
  }
  bool Read(uint8_t* data, std::size_t n) {
    while (n > 0) {
      const ssize_t r = ::recv(fd_, data, n, 0);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      data += r;
      n -= static_cast<std::size_t>(r);
    }
    return true;
  }

  int fd_ = -1;
  std::vector<uint8_t> bytes_;
  std::thread thread_, drain_;
  std::atomic<bool> ok_{false}, stop_{false};
};

struct IntakeRun {
  double intakeMs = 0, appendMs = 0, leastMs = 0, stallMs = 0;
  std::string error;
};

IntakeRun RunIntake(const TQSODataArr& burst) {
  IntakeRun run;
  // A directory of its own per run: the log names of a run before are names
  // the program holds, which it would not write again.
  static int runs = 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("quorva-intake-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "server");
  SetStartDir(dir.string());

  // The floor: the same records appended, one flush per 200.
  {
    const std::string plain = (dir / "plain.qdk").string();
    const Clock::time_point t0 = Clock::now();
    for (std::size_t at = 0; at < burst.size(); at += 200) {
      if (!AppendLogRecords(plain, burst.data() + at, std::min<std::size_t>(200, burst.size() - at))) {
        run.error = "the plain append failed";
        return run;
      }
    }
    run.appendMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  // The least a station must do with them: each contact checked, scored and
  // counted as the team's contacts are, and the file as above.
  {
    DeskSession least;
    SetUpContest(least);
    least.LogFileName = (dir / "least.qdk").string();
    if (!RewriteLogFile(least.LogFileName, least.LogQSOs, false) || !LoadLogFile(least.LogFileName, least.LogQSOs) ||
        !RebuildLogTotals(least.Scoring(), true)) {
      run.error = "the least station's log could not be prepared";
      return run;
    }
    const Clock::time_point t0 = Clock::now();
    for (std::size_t at = 0; at < burst.size(); at += 200) {
      const std::size_t from = least.LogQSOs.size();
      for (std::size_t k = at; k < std::min(burst.size(), at + 200); ++k) {
        TQSOData q = burst[k];
        // Into memory only: it writes no file, so it cannot fail.
        static_cast<void>(CommitNetQSO(least.Scoring(), q, ContactStore::MemoryOnly));
      }
      if (!AppendLogRecords(least.LogFileName, least.LogQSOs.data() + from, least.LogQSOs.size() - from)) {
        run.error = "the least station's append failed";
        return run;
      }
    }
    run.leastMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }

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
  if (mainPort == 0) {
    stopServer();
    run.error = "the server did not start";
    return run;
  }

  DeskSession session;
  SetUpContest(session);
  session.LogFileName = (dir / "station.qdk").string();
  if (!RewriteLogFile(session.LogFileName, session.LogQSOs, false) || !LoadLogFile(session.LogFileName, session.LogQSOs) ||
      !RebuildLogTotals(session.Scoring(), true)) {
    stopServer();
    run.error = "the station's log could not be prepared";
    return run;
  }
  CountingMessages messages;
  IntakeRun result;
  {
    TeamClient client(session, messages);
    LogWindowsHost host;
    LogWindowsContext ctx{session.Contest, session.LogQSOs, session.PrevQSOs, session.LogFileName, session.BandPlan,
                          session.QuorvaIni, messages,      client,           host};
    TQSOListWin grid(ctx);
    grid.show();
    client.SetGrid(&grid);
    bool serial = false;
    client.OnSentExchange = [&](const std::string&) { serial = true; };
    client.OnTotalsChanged = [&] { grid.LogReloaded(); };
    TNetwork& cfg = client.Config();
    cfg.PCName = "PC1";
    cfg.StationID = 1;
    cfg.ServerAddr = "127.0.0.1";
    cfg.Port = mainPort;
    client.SyncPort = syncPort;
    client.SetNetworkMode(true);
    client.Connect1Click();
    Sender sender;
    if (!LoopUntil([&] { return client.Connected() && serial; }) || !sender.Connect(mainPort)) {
      stopServer();
      run.error = "the stations could not log in";
      return run;
    }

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
    sender.Start(burst);
    const bool done = LoopUntil([&] { return session.LogQSOs.size() >= burst.size() && client.Pending() == 0; });
    const Clock::time_point end = Clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(end - last).count());
    tick.stop();
    const bool sent = sender.Finish();
    TQSODataArr onDisk;
    if (!done || !sent) {
      run.error = "the burst was not taken in in time";
    } else if (session.LogQSOs.size() != burst.size() || messages.errors > 0 ||
               !LoadLogFile(session.LogFileName, onDisk) || onDisk.size() != burst.size()) {
      run.error = "the station's log is not what was sent: " + std::to_string(session.LogQSOs.size()) + " in memory, " +
                  std::to_string(onDisk.size()) + " in the file, " + std::to_string(messages.errors) + " errors, " +
                  std::to_string(std::filesystem::file_size(session.LogFileName)) + " bytes";
    } else {
      run.intakeMs = std::chrono::duration<double, std::milli>(end - start).count();
      run.stallMs = longest;
    }
    client.Leave();
  }
  stopServer();
  std::filesystem::remove_all(dir);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_TeamBurstIntake(benchmark::State& state) {
  App();
  const std::string startDir = StartDir();
  const TQSODataArr burst = Burst(static_cast<std::size_t>(state.range(0)));
  std::vector<double> intake, append, least, ratios, leastRatios;
  double stall = 0;
  for (auto _ : state) {
    const IntakeRun r = RunIntake(burst);
    SetStartDir(startDir);
    if (!r.error.empty()) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    intake.push_back(r.intakeMs);
    append.push_back(r.appendMs);
    ratios.push_back(r.intakeMs / r.appendMs);
    least.push_back(r.leastMs);
    leastRatios.push_back(r.intakeMs / r.leastMs);
    stall = std::max(stall, r.stallMs);
    state.SetIterationTime(r.intakeMs / 1000.0);
  }
  state.counters["intake_ms"] = Median(intake);
  state.counters["append_ms"] = Median(append);
  state.counters["intake_to_append"] = Median(ratios);
  state.counters["least_ms"] = Median(least);
  state.counters["intake_to_least"] = Median(leastRatios);
  state.counters["contacts_per_s"] = static_cast<double>(burst.size()) / (Median(intake) / 1000.0);
  state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_TeamBurstIntake)->Arg(2000)->Arg(20000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorva
