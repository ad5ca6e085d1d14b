// Team server relay speed: contacts per second that reach every one of 10
// stations on loopback, through quorvahub (its window's listeners, the relay
// core and its log file) and, side by side, through a bare relay of the same
// 323-byte frames over the same connections that neither reads the frames
// nor stores them. The stations are plain sockets served by one thread of
// their own, so both servers face the same peers.
//
// Relay: all ten stations send at once, a few frames at a time. Burst: one
// station sends a whole big log as fast as it can while it and the nine
// others read; quorvahub holds the sender back while the relays wait, the
// bare relay queues all of it.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_app.h"
#include "bench/bench_once.h"
#include "net/net_message.h"
#include "server/ui/guarded_listener.h"
#include "server/ui/server_main_form.h"
#include "server/ui/socket_connection.h"

using namespace quorva;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kStations = 10;
constexpr int kContactsPerStation = 200;  // per round: 2,000 contacts in all
constexpr int kContacts = kStations * kContactsPerStation;
constexpr int kBurstContacts = 20000;  // per burst, from one station
constexpr std::chrono::seconds kStationLimit{30};  // every wait of the stations
constexpr int kLoopLimitMs = 40000;                 // every wait of the servers' event loop

using bench::App;

// Runs the event loop (the servers) until cond holds; false after the limit.
bool LoopUntil(const std::function<bool()>& cond) {
  QElapsedTimer t;
  t.start();
  QTimer tick;
  tick.start(5);
  while (!cond()) {
    if (t.elapsed() > kLoopLimitMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Runs work on a thread of its own while the event loop serves it; work ends
// by its own deadlines, so the join is bounded too.
bool LoopWhile(const std::function<bool()>& work) {
  QEventLoop loop;
  bool ok = false;
  std::thread worker([&] {
    ok = work();
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QTimer::singleShot(kLoopLimitMs, &loop, &QEventLoop::quit);
  loop.exec();
  worker.join();
  return ok;
}

// Ten stations on non-blocking sockets, driven from one thread with poll.
class Stations {
 public:
  ~Stations() {
    for (int fd : fds_) ::close(fd);
  }

  bool Connect(quint16 port) {
    for (int i = 0; i < kStations; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return false;
      fds_.push_back(fd);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(port);
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      // The kernel completes the handshake before the server accepts.
      if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return true;
  }

  // Logs every station in as the logging program does: L, the answer, then C.
  bool Login() {
    const auto deadline = SteadyClock::now() + kStationLimit;
    for (int i = 0; i < kStations; ++i) {
      TNetMessage l = TNetMessage::Text("L", "PC" + std::to_string(i) + "," + std::to_string(i));
      NetMessageBytes answer{};
      if (!Write(fds_[i], l.data(), kNetMessageSize, deadline) ||
          !Read(fds_[i], answer.data(), kNetMessageSize, deadline))
        return false;
      TNetMessage c = TNetMessage::FromBytes(answer.data());
      if (c.Cmd() != "L#OK") return false;
      c.SetCmd("C");
      if (!Write(fds_[i], c.data(), kNetMessageSize, deadline)) return false;
    }
    return true;
  }

  // Every station sends its share of the contacts, chunkFrames at most per
  // write, while all of them read until each has every contact; the time
  // from the first byte sent to the last byte read, or nothing when that does
  // not happen in time.
  std::optional<double> Round(const std::vector<std::vector<uint8_t>>& shares, std::size_t chunkFrames = 16) {
    const auto start = SteadyClock::now();
    const auto deadline = start + kStationLimit;
    std::size_t expect = 0;
    for (const auto& share : shares) expect += share.size();
    std::vector<std::size_t> sent(kStations, 0), got(kStations, 0);
    std::vector<pollfd> pfd(kStations);
    for (;;) {
      bool done = true;
      for (int i = 0; i < kStations; ++i) {
        done = done && got[i] == expect;
        pfd[i] = {fds_[i], static_cast<short>(POLLIN | (sent[i] < shares[i].size() ? POLLOUT : 0)), 0};
      }
      if (done) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
      if (left <= 0 || ::poll(pfd.data(), pfd.size(), static_cast<int>(left)) < 0) return std::nullopt;
      for (int i = 0; i < kStations; ++i) {
        if (pfd[i].revents & (POLLERR | POLLHUP | POLLNVAL)) return std::nullopt;
        if (pfd[i].revents & POLLOUT) {
          std::size_t n = std::min<std::size_t>(shares[i].size() - sent[i], chunkFrames * kNetMessageSize);
          ssize_t w = ::send(fds_[i], shares[i].data() + sent[i], n, MSG_NOSIGNAL);
          if (w < 0 && errno != EAGAIN && errno != EINTR) return std::nullopt;
          if (w > 0) sent[i] += static_cast<std::size_t>(w);
        }
        if (pfd[i].revents & POLLIN) {
          ssize_t r = ::recv(fds_[i], scratch_.data(), scratch_.size(), 0);
          if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) return std::nullopt;
          if (r > 0) got[i] += static_cast<std::size_t>(r);
          if (got[i] > expect) return std::nullopt;  // more than was relayed
        }
      }
    }
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
  }

 private:
  static bool Wait(int fd, short events, SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    pollfd p{fd, events, 0};
    return left > 0 && ::poll(&p, 1, static_cast<int>(left)) == 1 && !(p.revents & (POLLERR | POLLNVAL));
  }
  static bool Write(int fd, const uint8_t* data, std::size_t n, SteadyClock::time_point deadline) {
    while (n > 0) {
      if (!Wait(fd, POLLOUT, deadline)) return false;
      ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
      if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (w > 0) data += w, n -= static_cast<std::size_t>(w);
    }
    return true;
  }
  static bool Read(int fd, uint8_t* data, std::size_t n, SteadyClock::time_point deadline) {
    while (n > 0) {
      if (!Wait(fd, POLLIN, deadline)) return false;
      ssize_t r = ::recv(fd, data, n, 0);
      if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) return false;
      if (r > 0) data += r, n -= static_cast<std::size_t>(r);
    }
    return true;
  }

  std::vector<int> fds_;
  std::vector<uint8_t> scratch_ = std::vector<uint8_t>(1 << 20);  // what the stations read goes here
};

// The contacts of one round, as the 323-byte N messages each station sends.
// Every round's contacts are new ones: quorvahub neither stores nor relays a
// contact it holds already, so a round of the same identifiers again would
// measure nothing.
std::vector<std::vector<uint8_t>> Shares(int round, int senders = kStations, int contactsEach = kContactsPerStation) {
  std::vector<std::vector<uint8_t>> shares(kStations);
  for (int s = 0; s < senders; ++s)
    for (int n = 0; n < contactsEach; ++n) {
      TQSOData q;
      q.QSOId = std::to_string(s) + "_" + std::to_string(round) + "." + std::to_string(n);
      q.QSODate = EncodeDateTime(2024, 5, 18);
      q.QSOTime = "12:34";
      q.Call = "DL" + std::to_string(s) + "A" + std::to_string(n);
      q.Band = "20m";
      q.Mode = "CW";
      q.RSTSent = "599";
      q.SentExch = std::to_string(n + 1);
      q.RSTRcvd = "599";
      q.RcvdExch = "015";
      q.Points = 1;
      q.ModTime = EncodeDateTime(2024, 5, 18, 12, 34, 56);
      TNetMessage m = TNetMessage::Contact("N", q);
      shares[s].insert(shares[s].end(), m.data(), m.data() + kNetMessageSize);
    }
  return shares;
}

// The yardstick: what comes in is cut into 323-byte frames and each frame is
// written to every station, through the same connections quorvahub uses
// (its listener, its connection class and its write batching), and nothing
// is read from the frames or stored.
class BareRelay : public QObject {
 public:
  BareRelay() {
    listener_.listen(QHostAddress::LocalHost, 0);
    listener_.Guard(true);
    connect(&listener_, &QTcpServer::newConnection, this, [this] {
      for (int fd; (fd = listener_.NextPendingDescriptor()) >= 0;) {
        SocketConnection::Handlers h;
        h.onData = [this](SocketConnection* c, const uint8_t* data, std::size_t n) { Relay(*c, data, n); };
        h.onEnd = [this](SocketConnection* c) {
          std::erase_if(peers_, [c](const std::unique_ptr<Peer>& p) { return p->connection == c; });
        };
        auto* c = new SocketConnection(fd, &writes_, std::move(h), DeadLinkTimers{}, this);
        peers_.push_back(std::make_unique<Peer>(Peer{c, {}}));
      }
    });
  }
  ~BareRelay() override {
    // The connections must not reach the batch or the peers while they go away.
    for (SocketConnection* c : findChildren<SocketConnection*>()) delete c;
  }
  quint16 Port() const { return listener_.serverPort(); }
  std::size_t Connections() const { return peers_.size(); }

 private:
  struct Peer {
    SocketConnection* connection;
    std::vector<uint8_t> carry;  // a frame begun in the last read
  };
  void Relay(SocketConnection& from, const uint8_t* data, std::size_t n) {
    auto it = std::find_if(peers_.begin(), peers_.end(), [&](const auto& p) { return p->connection == &from; });
    if (it == peers_.end()) return;
    std::vector<uint8_t>& in = (*it)->carry;
    in.insert(in.end(), data, data + n);
    const std::size_t whole = in.size() / kNetMessageSize * kNetMessageSize;
    if (whole == 0) return;
    for (auto& p : peers_) p->connection->Send(in.data(), whole);
    in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(whole));
  }

  GuardedListener listener_;
  WriteBatch writes_;
  std::vector<std::unique_ptr<Peer>> peers_;
};

// quorvahub as it runs: the window with its listeners, the relay core and
// "dorviksrv.dat" in a directory of its own.
class Hub {
 public:
  Hub() {
    char tmpl[] = "/tmp/quorva-bench-hub-XXXXXX";
    if (::mkdtemp(tmpl)) dir_ = tmpl;
    ServerFormOptions o;
    o.workDir = dir_;
    o.sinhroPort = 0;
    o.showError = [this](const QString& e) { error_ = e.toStdString(); };
    form_ = std::make_unique<TServerMainForm>(o);
    form_->Edit1->setText("0");
    form_->Button1Click();
    form_->show();  // painted as the operator sees it (offscreen)
  }
  ~Hub() {
    form_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool Running() const { return !dir_.empty() && form_->Running() && error_.empty(); }
  quint16 Port() const { return form_->MainPort(); }
  ServerCore& Core() { return form_->Core(); }

 private:
  std::string dir_, error_;
  std::unique_ptr<TServerMainForm> form_;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// What one comparison of the two servers sends and checks.
struct Comparison {
  int senders = kStations;                   // the stations that send
  int contactsEach = kContactsPerStation;    // what each of them sends per round
  std::size_t contacts = 0;                  // contacts per round
  std::size_t chunkFrames = 16;              // frames a station writes at once
  const char* roundError = "";               // a round that did not complete in time
};

// Both servers with ten stations each. Rounds of the two alternate, and the
// medians are reported, so that a moment when the machine was busy elsewhere
// weighs on neither side. Afterwards quorvahub must hold every contact and
// every station.
void CompareRelays(benchmark::State& state, const Comparison& cmp) {
  App();
  BareRelay bare;
  Hub hub;
  Stations bareStations, hubStations;
  if (!hub.Running() || !bareStations.Connect(bare.Port()) || !hubStations.Connect(hub.Port()) ||
      !LoopUntil([&] { return bare.Connections() == kStations && hub.Core().MainConnectionCount() == kStations; }) ||
      !LoopWhile([&] { return hubStations.Login(); }) ||
      !LoopUntil([&] { return hub.Core().Stations().size() == kStations; })) {
    state.SkipWithError("the servers or the stations could not be set up");
    return;
  }
  std::vector<double> bareTimes, hubTimes, ratios;
  for (auto _ : state) {
    const auto shares = Shares(static_cast<int>(bareTimes.size()), cmp.senders, cmp.contactsEach);
    double round[2] = {};
    // Which goes first alternates too, so neither always runs on a warmer machine.
    for (int k = 0; k < 2; ++k) {
      const bool hubTurn = (k == 0) == (bareTimes.size() % 2 == 1);
      Stations& st = hubTurn ? hubStations : bareStations;
      std::optional<double> t;
      if (!LoopWhile([&] { return (t = st.Round(shares, cmp.chunkFrames)).has_value(); })) {
        state.SkipWithError(cmp.roundError);
        return;
      }
      round[hubTurn] = *t;
    }
    bareTimes.push_back(round[0]);
    hubTimes.push_back(round[1]);
    ratios.push_back(round[0] / round[1]);
    state.SetIterationTime(round[0] + round[1]);
  }
  if (hub.Core().ServerRecords().size() != bareTimes.size() * cmp.contacts ||
      hub.Core().Stations().size() != kStations) {
    state.SkipWithError("quorvahub did not store every contact or dropped a station");
    return;
  }
  state.counters["bare_contacts_per_s"] = static_cast<double>(cmp.contacts) / Median(bareTimes);
  state.counters["hub_contacts_per_s"] = static_cast<double>(cmp.contacts) / Median(hubTimes);
  state.counters["hub_to_bare"] = Median(ratios);
}

void BM_RelayToTenStations(benchmark::State& state) {
  CompareRelays(state, {kStations, kContactsPerStation, kContacts, 16, "a round did not complete in time"});
}
BENCHMARK(BM_RelayToTenStations)->UseManualTime()->Iterations(bench::Iterations(30))->Unit(benchmark::kMillisecond);

void BM_BurstToNineReaders(benchmark::State& state) {
  // Station 0 sends everything, as fast as the network takes it.
  CompareRelays(state, {1, kBurstContacts, kBurstContacts, 200, "a burst did not complete in time"});
}
BENCHMARK(BM_BurstToNineReaders)->UseManualTime()->Iterations(bench::Iterations(12))->Unit(benchmark::kMillisecond);

// A server started as a process of its own, which writes its ports on its
// first line; it ends when its standard input closes.
class ServerProcess {
 public:
  ServerProcess(const char* program, const QStringList& args) {
    process_.setProgram(QString::fromUtf8(program));
    process_.setArguments(args);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (process_.waitForStarted(10000) && process_.waitForReadyRead(30000))
      port_ = static_cast<quint16>(QString::fromUtf8(process_.readLine()).trimmed().split(' ').value(0).toUInt());
  }
  ~ServerProcess() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) {
      process_.kill();
      process_.waitForFinished(10000);
    }
  }
  quint16 Port() const { return port_; }
  pid_t Pid() const { return static_cast<pid_t>(process_.processId()); }

 private:
  QProcess process_;
  quint16 port_ = 0;
};

// Puts the stations (this thread) and the main threads of the two servers on
// a core each, when the machine lets this process use three or more: where
// the scheduler puts them otherwise changes from run to run, and a server
// that shares a core with its stations is measured at half its speed
// whatever its code. Returns whether it did; the stations' thread is given
// back all its cores by Unpin.
class OwnCores {
 public:
  OwnCores(pid_t hub, pid_t bare) {
    if (::sched_getaffinity(0, sizeof all_, &all_) != 0) return;
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &all_)) cpus.push_back(c);
    if (cpus.size() < 3) return;
    // The first core takes most of the machine's interrupts: left out where there are cores enough.
    const std::size_t first = cpus.size() > 3 ? 1 : 0;
    auto pin = [&](pid_t pid, int cpu) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      return ::sched_setaffinity(pid, sizeof one, &one) == 0;
    };
    pinned_ = pin(0, cpus[first]) && pin(hub, cpus[first + 1]) && pin(bare, cpus[first + 2]);
  }
  ~OwnCores() { ::sched_setaffinity(0, sizeof all_, &all_); }
  bool Pinned() const { return pinned_; }

 private:
  cpu_set_t all_{};
  bool pinned_ = false;
};

// Ten stations sending at once, as BM_RelayToTenStations, with quorvahub
// (window, listeners, core and log file) and a plain epoll relay each in a
// process of their own, so that neither shares this process's thread or
// event loop with the stations, nor a core where the machine has enough.
// Rounds alternate as there.
void BM_RelayToTenProcesses(benchmark::State& state) {
  App();
  char tmpl[] = "/tmp/quorva-bench-hubproc-XXXXXX";
  if (!::mkdtemp(tmpl)) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string dir = tmpl;
  {
    ServerProcess hub(QUORVA_BENCH_HUB, {QString::fromStdString(dir)});
    ServerProcess bare(QUORVA_BENCH_BARE_RELAY, {});
    Stations bareStations, hubStations;
    if (hub.Port() == 0 || bare.Port() == 0 || !bareStations.Connect(bare.Port()) ||
        !hubStations.Connect(hub.Port()) || !hubStations.Login()) {
      state.SkipWithError("the servers or the stations could not be set up");
    } else {
      const OwnCores cores(hub.Pid(), bare.Pid());
      state.counters["own_cores"] = cores.Pinned();
      std::vector<double> bareTimes, hubTimes, ratios;
      for (auto _ : state) {
        const auto shares = Shares(static_cast<int>(bareTimes.size()));
        double round[2] = {};
        for (int k = 0; k < 2; ++k) {
          const bool hubTurn = (k == 0) == (bareTimes.size() % 2 == 1);
          const std::optional<double> t = (hubTurn ? hubStations : bareStations).Round(shares);
          if (!t) {
            state.SkipWithError("a round did not complete in time");
            break;
          }
          round[hubTurn] = *t;
        }
        if (round[0] == 0 || round[1] == 0) break;
        bareTimes.push_back(round[0]);
        hubTimes.push_back(round[1]);
        ratios.push_back(round[0] / round[1]);
        state.SetIterationTime(round[0] + round[1]);
      }
      if (!ratios.empty()) {
        state.counters["bare_contacts_per_s"] = static_cast<double>(kContacts) / Median(bareTimes);
        state.counters["hub_contacts_per_s"] = static_cast<double>(kContacts) / Median(hubTimes);
        state.counters["hub_to_bare"] = Median(ratios);
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_RelayToTenProcesses)->UseManualTime()->Iterations(bench::Iterations(30))->Unit(benchmark::kMillisecond);

}  // namespace
