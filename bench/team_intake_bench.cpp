// A burst of team contacts taken in by a station: another station sends n
// contacts as fast as the network takes them, quorvahub (a process of its
// own, quorva_bench_hub) relays them, and quorvadesk itself (DeskApp) takes
// them into its log file, its totals and the windows a team station has
// open, as at a contest.
//
// Measured: from the first contact sent until the station holds every one
// (written and flushed), against a plain append of the same records to a
// file with one flush per 200 records (about what one read of the socket
// brings): intake_to_append; and against the least a station must do with
// them (each checked, scored and counted as a team contact is, and the
// same appends): intake_to_least, within a few times when the burst is taken
// in at the pace it comes. longest_stall_ms is the longest time the event
// loop did not come round meanwhile, below 100 ms.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_station.h"
#include "engine/log_edit.h"
#include "net/net_message.h"
#include "net/station_net.h"

namespace quorva {
namespace {

using Clock = std::chrono::steady_clock;
TQSODataArr Burst(std::size_t n) {
  std::mt19937 rng(11);
  const TDateTime t0 = EncodeDateTime(2024, 3, 5, 12, 0, 0);
  TQSODataArr qs;
  qs.reserve(n);
  for (std::size_t k = 0; k < n; ++k)
    qs.push_back(bench::RandomContact(rng, "2_" + std::to_string(k), t0 + static_cast<double>(k) / 86400.0));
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
  const std::filesystem::path dir = bench::FreshRunDir("intake");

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
    bench::SetUpContest(least);
    least.LogFileName = (dir / "least.qdk").string();
    if (!bench::OpenLog(least)) {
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

  bench::HubProcess server(dir / "server");
  if (server.MainPort() == 0) {
    run.error = "the server did not start";
    return run;
  }

  bench::CountingMessages messages;
  IntakeRun result;
  {
    bench::DeskStation station(dir, {}, messages);
    if (!station.error.empty()) {
      server.Stop();
      run.error = station.error;
      return run;
    }
    TeamClient& client = station.Client();
    DeskSession& session = station.Session();
    station.LogIn(server);
    Sender sender;
    if (!bench::LoopUntil([&] { return station.InStep(); }) || !sender.Connect(server.MainPort())) {
      server.Stop();
      run.error = "the stations could not log in";
      return run;
    }

    bench::StallWatch stalls;
    const Clock::time_point start = Clock::now();
    sender.Start(burst);
    const bool done = bench::LoopUntil([&] { return session.LogQSOs.size() >= burst.size() && client.Pending() == 0; });
    const Clock::time_point end = Clock::now();
    const double longest = stalls.StopAt(end);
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
  }
  server.Stop();
  std::filesystem::remove_all(dir);
  return run;
}

void BM_TeamBurstIntake(benchmark::State& state) {
  bench::App();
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
  state.counters["intake_ms"] = bench::Median(intake);
  state.counters["append_ms"] = bench::Median(append);
  state.counters["intake_to_append"] = bench::Median(ratios);
  state.counters["least_ms"] = bench::Median(least);
  state.counters["intake_to_least"] = bench::Median(leastRatios);
  state.counters["contacts_per_s"] = static_cast<double>(burst.size()) / (bench::Median(intake) / 1000.0);
  state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_TeamBurstIntake)->Arg(2000)->Arg(20000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorva
