// quorvahub through what a multi-operator weekend brings: a big burst, a
// station PC whose link dies, bare logins, many synchronisations, running out
// of descriptors and a restart. Stations are real sockets on loopback.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/file_util.h"
#include "engine/log_file.h"
#include "engine/temp_dir.h"
#include "own_network.h"
#include "qt_app.h"
#include "open_server.h"
#include "raw_station.h"
#include "server/ui/server_main_form.h"
#include "server/ui/socket_connection.h"
#include "station_client.h"

using namespace quorva;
using quorva::test::OpenServer;
using quorva::test::RawStation;
using quorva::test::StationClient;
using SteadyClock = std::chrono::steady_clock;

namespace {

TQSOData Contact(int station, int n) {
  TQSOData q;
  q.QSOId = std::to_string(station) + "_" + std::to_string(n);
  q.QSODate = EncodeDateTime(2024, 1, 5);
  q.QSOTime = "07:09";
  q.Call = "DL" + std::to_string(station) + "A" + std::to_string(n % 1000);
  q.Band = "20m";
  q.Mode = "CW";
  q.SentExch = std::to_string(n + 1);
  q.Points = 1;
  q.ModTime = 45000 + n / 100000.0;
  return q;
}

// Runs the server's event loop while work runs on a thread of its own; work
// ends by its own deadline, so the join is bounded too. sample is called
// between the server's events.
bool ServeWhile(const std::function<bool()>& work, int limitMs, const std::function<void()>& sample = {}) {
  std::atomic<bool> done{false};
  bool ok = false;
  std::thread t([&] {
    ok = work();
    done = true;
  });
  const bool served = QTest::qWaitFor(
      [&] {
        if (sample) sample();
        return done.load();
      },
      limitMs);
  t.join();
  return served && ok;
}

std::size_t QueuedOnConnections(TServerMainForm& form, std::size_t* most = nullptr) {
  std::size_t sum = 0;
  for (SocketConnection* c : form.findChildren<SocketConnection*>()) {
    sum += c->QueuedBytes();
    if (most) *most = std::max(*most, c->QueuedBytes());
  }
  return sum;
}

// Logs the raw stations in as the logging program does (L, the answer, C),
// one after another on the calling thread.
bool LogIn(std::vector<std::unique_ptr<RawStation>>& st, SteadyClock::time_point deadline) {
  for (std::size_t s = 0; s < st.size(); ++s) {
    RawStation& r = *st[s];
    r.Queue(TNetMessage::Text("L", "PC" + std::to_string(s) + "," + std::to_string(s)));
    if (!r.RunUntil([&] { return !r.received.empty(); }, deadline) || r.received[0].Cmd() != "L#OK") return false;
    TNetMessage c = r.received[0];
    c.SetCmd("C");
    r.Queue(c);
    r.received.clear();
    if (!r.RunUntil([&] { return !r.SendPending(); }, deadline)) return false;
  }
  return true;
}

}  // namespace

// One station sends 40,000 contacts as fast as it can while nine others read:
// the sender is held back while its relays wait, so every station gets every
// contact in order, none is dropped and the file holds them all.
TEST(ServerWeekend, BurstOfFortyThousandContactsReachesEveryStation) {
  test::TempDir dir;
  auto form = OpenServer(dir.Path());
  ASSERT_TRUE(form->Running());
  constexpr int kStations = 10, kContacts = 40000;
  std::vector<std::unique_ptr<RawStation>> st;
  for (int s = 0; s < kStations; ++s) {
    st.push_back(std::make_unique<RawStation>());
    ASSERT_TRUE(st.back()->Connect(form->MainPort()));
  }
  const auto deadline = SteadyClock::now() + std::chrono::seconds(150);
  ASSERT_TRUE(ServeWhile([&] { return LogIn(st, deadline); }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Core().Stations().size() == kStations; }, 5000));

  std::vector<int> got(kStations, 0), wrong(kStations, 0);
  for (int s = 0; s < kStations; ++s)
    st[s]->onMessage = [&, s](const TNetMessage& m) {
      if (m.Cmd() == "N" && m.QSOId() == "0_" + std::to_string(got[s])) ++got[s];
      else ++wrong[s];
    };
  std::vector<uint8_t> burst;
  burst.reserve(std::size_t{kContacts} * kNetMessageSize);
  for (int n = 0; n < kContacts; ++n) {
    TNetMessage m = TNetMessage::Contact("N", Contact(0, n));
    burst.insert(burst.end(), m.data(), m.data() + kNetMessageSize);
  }
  st[0]->Queue(burst);
  auto run = [&] {
    std::vector<pollfd> p(kStations);
    for (;;) {
      if (std::all_of(got.begin(), got.end(), [](int g) { return g == kContacts; })) return true;
      if (SteadyClock::now() > deadline) return false;
      for (int s = 0; s < kStations; ++s) p[s] = {st[s]->Fd(), st[s]->Events(), 0};
      if (::poll(p.data(), p.size(), 50) < 0) return false;
      for (int s = 0; s < kStations; ++s)
        if (p[s].revents && !st[s]->Pump(p[s].revents)) return false;
    }
  };
  std::size_t most = 0;
  const auto start = SteadyClock::now();
  const bool ok = ServeWhile(run, 160000, [&] { QueuedOnConnections(*form, &most); });
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  std::printf("40,000 contacts to %d stations in %.2f s; most queued for one station %zu bytes\n", kStations,
              seconds, most);
  EXPECT_TRUE(ok);
  for (int s = 0; s < kStations; ++s) {
    EXPECT_EQ(got[s], kContacts) << "station " << s;
    EXPECT_EQ(wrong[s], 0) << "station " << s;
  }
  EXPECT_EQ(form->Core().Stations().size(), std::size_t{kStations});
  EXPECT_FALSE(form->Protocol->toPlainText().contains("Dropped"));
  // What waits for one station stays near the bound, not the whole burst.
  EXPECT_LE(most, 2 * form->Core().Limits().relayBacklogBytes);

  ASSERT_TRUE(form->Core().FlushPending());
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(form->Core().LogFileName(), stored));
  ASSERT_EQ(stored.size(), std::size_t{kContacts});
  for (int n = 0; n < kContacts; n += 997)
    EXPECT_EQ(ReadTextField(stored[n].data(), qso_layout::QSOId), "0_" + std::to_string(n));
}

// A station ends its side of the link while it is held back, its burst
// partly unread (more than the kernel takes on loopback for a reader that
// reads nothing): what it sent is still taken in once its reader drains,
// stored once and relayed to the reader in order, and its connection ends.
TEST(ServerWeekend, AStationThatEndsWhileHeldBackHasAllItSentStoredAndRelayed) {
  test::TempDir dir;
  ServerFormOptions o;
  o.limits.relayBacklogBytes = 16 * 1024;
  auto form = OpenServer(dir.Path(), o);
  ASSERT_TRUE(form->Running());
  std::vector<std::unique_ptr<RawStation>> st;
  for (int s = 0; s < 2; ++s) st.push_back(std::make_unique<RawStation>());
  ASSERT_TRUE(st[0]->Connect(form->MainPort()));
  ASSERT_TRUE(st[1]->Connect(form->MainPort(), "127.0.0.1", 4096));  // reads nothing at first
  const auto deadline = SteadyClock::now() + std::chrono::seconds(60);
  ASSERT_TRUE(ServeWhile([&] { return LogIn(st, deadline); }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Core().Stations().size() == 2; }, 5000));

  RawStation &sender = *st[0], &reader = *st[1];
  constexpr int kContacts = 10000;
  for (int n = 0; n < kContacts; ++n) sender.Queue(TNetMessage::Contact("N", Contact(0, n)));
  std::atomic<bool> held{false};
  auto seeHeld = [&] {
    for (SocketConnection* c : form->findChildren<SocketConnection*>())
      if (form->Core().IsHeldBack(c)) held = true;
  };
  // Everything goes to the network while the reader reads nothing, until the sender is held back.
  ASSERT_TRUE(ServeWhile(
      [&] { return sender.RunUntil([&] { return !sender.SendPending() && held.load(); }, deadline); }, 60000,
      seeHeld));
  ASSERT_EQ(::shutdown(sender.Fd(), SHUT_WR), 0);

  std::vector<std::string> got;
  reader.onMessage = [&](const TNetMessage& m) { got.push_back(m.QSOId()); };
  auto run = [&] {
    bool senderOpen = true;
    while (got.size() < kContacts) {
      if (SteadyClock::now() > deadline) return false;
      pollfd p[2] = {{sender.Fd(), static_cast<short>(senderOpen ? POLLIN : 0), 0}, {reader.Fd(), POLLIN, 0}};
      if (::poll(p, 2, 50) < 0) return false;
      if (senderOpen && p[0].revents && !sender.Pump(p[0].revents)) senderOpen = false;  // the server closed it
      if (p[1].revents && !reader.Pump(p[1].revents)) return false;
    }
    return true;
  };
  ASSERT_TRUE(ServeWhile(run, 60000));
  for (int n = 0; n < kContacts; ++n) ASSERT_EQ(got[n], "0_" + std::to_string(n));
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->Core().MainConnectionCount() == 1; }, 5000));
  ASSERT_TRUE(form->Core().FlushPending());
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(form->Core().LogFileName(), stored));
  EXPECT_EQ(stored.size(), std::size_t{kContacts});
  EXPECT_EQ(stored, form->Core().ServerRecords());
}

// The PC of a station lost its link without a word; it comes back from the
// same address under its name and ID and is let in at once, while the same
// identity from elsewhere is still refused.
TEST(ServerWeekend, StationBackFromADeadLinkReplacesItsStaleConnection) {
  test::TempDir dir;
  auto form = OpenServer(dir.Path());
  StationClient old(form->MainPort()), b(form->MainPort());
  ASSERT_TRUE(old.WaitConnected() && b.WaitConnected());
  ASSERT_TRUE(old.Join("ContestPC1,1"));
  ASSERT_TRUE(b.Join("ContestPC2,2"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 2; }, 5000));

  StationClient elsewhere(form->MainPort(), "127.0.0.2");
  ASSERT_TRUE(elsewhere.WaitConnected());
  elsewhere.Send(TNetMessage::Text("L", "ContestPC1,1"));
  ASSERT_TRUE(elsewhere.WaitReceived(1));
  EXPECT_EQ(elsewhere.received[0].Cmd(), "ERR#ID");

  StationClient back(form->MainPort());
  ASSERT_TRUE(back.WaitConnected());
  ASSERT_TRUE(back.Join("ContestPC1,1"));
  EXPECT_TRUE(old.WaitDisconnected());
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 2; }, 5000));
  EXPECT_EQ(form->ListBox1->item(1)->text(), "ContestPC1");
  b.received.clear();
  back.Send(TNetMessage::Contact("N", Contact(1, 1)));
  ASSERT_TRUE(b.WaitReceived(1));
  EXPECT_EQ(b.received[0].QSOId(), "1_1");
}

// A link that dies without a word, idle (a station) or busy (a log transfer
// the station stopped taking), is noticed on both ports within seconds and
// the station's name and ID are free again. The link is cut by taking the
// loopback interface down, which needs a network of the test's own: the
// test runs itself again in a new network namespace.
TEST(ServerWeekend, DeadLinksAreNoticedOnBothPorts) {
  if (!test::InOwnNetwork()) {
    const test::OwnNetworkRun run =
        test::RunInOwnNetwork("ServerWeekend.DeadLinksAreNoticedOnBothPorts", "in a network of its own", 90000);
    if (!run.ran) GTEST_SKIP() << "no network namespace for this test: " << run.output;
    std::printf("%s", run.output.c_str());
    EXPECT_TRUE(run.ok);
    return;
  }
  ASSERT_TRUE(test::SetLoopbackUp(true));
  std::printf("in a network of its own\n");
  std::fflush(stdout);

  test::TempDir dir;
  {
    // A log big enough that its transfer is still under way when the link dies.
    std::string bytes;
    QSOBytes rec;
    for (int n = 0; n < 20000; ++n) {
      EncodeQSO(Contact(3, n), rec.data());
      bytes.append(reinterpret_cast<const char*>(rec.data()), rec.size());
    }
    ASSERT_TRUE(WriteFileAtomically(dir.File("dorviksrv.dat"), bytes));
  }
  ServerFormOptions o;
  o.deadLink = DeadLinkTimers{1, 1, 2, 2000};
  o.tickMs = 50;
  auto form = OpenServer(dir.Path(), o);
  ASSERT_TRUE(form->Running());

  StationClient idle(form->MainPort());
  ASSERT_TRUE(idle.WaitConnected());
  ASSERT_TRUE(idle.Join("ContestPC1,1"));
  RawStation busy;
  ASSERT_TRUE(busy.Connect(form->SinhroPort(), "127.0.0.1", 4096));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return form->Core().Stations().size() == 1 && QueuedOnConnections(*form) > 0; }, 5000));
  ASSERT_EQ(form->Core().SinhroConnectionCount(), 1u);

  ASSERT_TRUE(test::SetLoopbackUp(false));
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return form->Core().MainConnectionCount() == 0 && form->Core().SinhroConnectionCount() == 0; }, 20000));
  std::printf("both dead links noticed after %lld ms\n", static_cast<long long>(t.elapsed()));
  EXPECT_LT(t.elapsed(), 10000);
  EXPECT_TRUE(form->Core().Stations().empty());

  // The station comes back under its name and ID.
  ASSERT_TRUE(test::SetLoopbackUp(true));
  StationClient again(form->MainPort());
  ASSERT_TRUE(again.WaitConnected());
  EXPECT_TRUE(again.Join("ContestPC1,1"));
}

// Bare logins (L without its C) take every station ID for a few seconds at
// most; then their connections are closed and the team gets in.
TEST(ServerWeekend, BareLoginsGiveTheirIdsBack) {
  test::TempDir dir;
  ServerFormOptions o;
  o.limits.registerMs = 500;
  o.tickMs = 50;
  auto form = OpenServer(dir.Path(), o);
  std::vector<std::unique_ptr<StationClient>> bare;
  for (int i = 0; i < 26; ++i) {
    bare.push_back(std::make_unique<StationClient>(form->MainPort()));
    bare.back()->Send(TNetMessage::Text("L", "x" + std::to_string(i) + "," + std::to_string(i)));
  }
  for (auto& c : bare) {
    ASSERT_TRUE(c->WaitReceived(1));
    EXPECT_EQ(c->received[0].Cmd(), "L#OK");
  }
  StationClient early(form->MainPort());
  early.Send(TNetMessage::Text("L", "ContestPC6,5"));
  ASSERT_TRUE(early.WaitReceived(1));
  EXPECT_EQ(early.received[0].Cmd(), "ERR#ID");

  for (auto& c : bare) EXPECT_TRUE(c->WaitDisconnected(5000));
  EXPECT_TRUE(form->Protocol->toPlainText().contains("it did not register its login"));
  StationClient station(form->MainPort());
  ASSERT_TRUE(station.Join("ContestPC6,5"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 1; }, 5000));
  EXPECT_EQ(form->ListBox1->item(0)->text(), "ContestPC6");
  // The refused station that waits keeps its connection and may try again.
  EXPECT_EQ(early.socket.state(), QAbstractSocket::ConnectedState);
}

// 100 synchronisations of a 20,000-contact log from one address and more
// from others: a few at a time per address and in all, each with a bounded
// queue; the one that reads gets the whole log, and closing gives it all back.
TEST(ServerWeekend, SynchronisationsAreBounded) {
  test::TempDir dir;
  constexpr int kContacts = 20000;
  {
    std::string bytes;
    QSOBytes rec;
    for (int n = 0; n < kContacts; ++n) {
      EncodeQSO(Contact(4, n), rec.data());
      bytes.append(reinterpret_cast<const char*>(rec.data()), rec.size());
    }
    ASSERT_TRUE(WriteFileAtomically(dir.File("dorviksrv.dat"), bytes));
  }
  auto form = OpenServer(dir.Path());
  const ServerLimits& limits = form->Core().Limits();
  ASSERT_EQ(form->Core().ServerRecords().size(), std::size_t{kContacts});

  // The synchronisation port serves the addresses with a station logged in.
  std::vector<std::unique_ptr<StationClient>> stations;
  for (int a = 1; a <= 10; ++a) {
    const std::string from = "127.0.0." + std::to_string(a);
    stations.push_back(std::make_unique<StationClient>(form->MainPort(), from.c_str()));
    ASSERT_TRUE(stations.back()->Join("ContestPC" + std::to_string(a) + "," + std::to_string(a)));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Core().Stations().size() == stations.size(); }, 5000));
  RawStation reader;
  ASSERT_TRUE(reader.Connect(form->SinhroPort(), "127.0.0.1", 4096));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Core().SinhroConnectionCount() == 1; }, 5000));
  std::vector<std::unique_ptr<RawStation>> idle;
  auto open = [&](const char* from) {
    idle.push_back(std::make_unique<RawStation>());
    return idle.back()->Connect(form->SinhroPort(), from, 4096);
  };
  for (int i = 0; i < 99; ++i) {
    ASSERT_TRUE(open("127.0.0.1"));
    if (i % 20 == 19) QTest::qWait(10);  // within the listener's backlog
  }
  std::vector<std::string> others;
  for (int a = 2; a <= 10; ++a) others.push_back("127.0.0." + std::to_string(a));
  for (const std::string& from : others)
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(open(from.c_str()));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return form->Core().SinhroConnectionCount() == limits.sinhroTotal &&
               static_cast<std::size_t>(form->findChildren<SocketConnection*>().size()) ==
                   limits.sinhroTotal + stations.size();
      },
      10000));
  QTest::qWait(300);
  std::size_t most = 0;
  const std::size_t sum = QueuedOnConnections(*form, &most);
  std::printf("%zu synchronisations hold %zu bytes queued, at most %zu each\n", limits.sinhroTotal, sum, most);
  EXPECT_LE(most, limits.sinhroQueueBytes);
  EXPECT_EQ(form->Protocol->toPlainText().count("too many synchronisations from this address"), 98);
  EXPECT_EQ(form->Protocol->toPlainText().count("too many synchronisations at once"), 4);

  int records = 0;
  bool ended = false, inOrder = true;
  reader.onMessage = [&](const TNetMessage& m) {
    if (m.Cmd() == "$$") ended = true;
    else inOrder = inOrder && m.Cmd() == "!!" && m.QSOId() == "4_" + std::to_string(records++);
  };
  const auto deadline = SteadyClock::now() + std::chrono::seconds(60);
  EXPECT_TRUE(ServeWhile([&] { return reader.RunUntil([&] { return ended; }, deadline); }, 70000));
  EXPECT_EQ(records, kContacts);
  EXPECT_TRUE(inOrder);

  reader.Close();
  idle.clear();
  stations.clear();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return form->Core().SinhroConnectionCount() == 0 && form->findChildren<SocketConnection*>().isEmpty();
      },
      10000));
}

namespace {

// Lowers the soft limit of open descriptors to a few above those open now.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(int room) {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                    std::filesystem::directory_iterator());
    rlimit low = old_;
    low.rlim_cur = static_cast<rlim_t>(open + room);
    ok_ = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
  }
  ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &old_); }
  bool Ok() const { return ok_; }

 private:
  rlimit old_{};
  bool ok_ = false;
};

double CpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

// Idle connections use up every descriptor: the server waits without
// spinning, closes those that never log in, and takes stations again.
TEST(ServerWeekend, OutOfDescriptorsTheServerWaitsAndRecovers) {
  test::TempDir dir;
  ServerFormOptions o;
  o.limits.loginMs = 1500;
  o.tickMs = 50;
  auto form = OpenServer(dir.Path(), o);
  ASSERT_TRUE(form->Running());
  // The stations connect at once, within the listener's backlog; their own
  // descriptors are open before the limit is lowered, so only the server meets it.
  std::vector<std::unique_ptr<RawStation>> idle;
  for (int i = 0; i < 45; ++i) {
    idle.push_back(std::make_unique<RawStation>());
    ASSERT_TRUE(idle.back()->Connect(form->MainPort()));
  }
  {
    DescriptorLimit limit(20);
    ASSERT_TRUE(limit.Ok());
    QTest::qWait(300);  // the server takes what it can
    const std::size_t accepted = form->Core().MainConnectionCount();
    EXPECT_LT(accepted, idle.size());  // some wait unaccepted

    const double before = CpuSeconds();
    QTest::qWait(1000);
    const double used = CpuSeconds() - before;
    std::printf("%zu connections open, %zu accepted; %.3f s of processor in 1 s at the limit\n", idle.size(),
                accepted, used);
    EXPECT_LT(used, 0.3);
    EXPECT_EQ(form->Protocol->toPlainText().count("No new connection can be taken for now"), 1);

    // Those that never log in are closed; the ones that waited are taken and closed in turn.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form->Protocol->toPlainText().count("it did not log in") == static_cast<int>(idle.size()); },
        15000));
    idle.clear();
    StationClient station(form->MainPort());
    ASSERT_TRUE(station.WaitConnected());
    EXPECT_TRUE(station.Join("ContestPC1,1"));
  }
}

// Serials handed out with K are kept on disk before the answer goes out, so a
// restart of the server does not hand them out again.
TEST(ServerWeekend, SerialsHandedOutAreNotRepeatedAfterARestart) {
  test::TempDir dir;
  auto form = OpenServer(dir.Path());
  {
    StationClient a(form->MainPort());
    ASSERT_TRUE(a.Join("ContestPC1,1"));
    a.received.clear();
    for (int i = 0; i < 3; ++i) {
      a.Send(TNetMessage::Text("K", "0"));
      ASSERT_TRUE(a.WaitReceived(static_cast<std::size_t>(i) + 1));
      // On disk by the time the answer arrives.
      std::string stored;
      ASSERT_TRUE(ReadWholeFile(dir.File("dorviksrv.serial"), stored));
      EXPECT_EQ(stored, std::to_string(i + 2) + "\r\n");
    }
    EXPECT_EQ(a.received.back().Cmd(), "#K");
    EXPECT_EQ(a.received.back().SentExch(), "003");  // the last one handed out
  }
  form.reset();

  form = OpenServer(dir.Path());
  EXPECT_EQ(form->lNum->text(), "004");
  StationClient a(form->MainPort());
  ASSERT_TRUE(a.Join("ContestPC1,1"));
  a.received.clear();
  a.Send(TNetMessage::Text("K", "0"));
  ASSERT_TRUE(a.WaitReceived(1));
  EXPECT_EQ(a.received[0].SentExch(), "004");
}
