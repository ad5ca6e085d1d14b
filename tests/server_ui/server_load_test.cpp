#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "engine/file_util.h"
#include "engine/log_file.h"
#include "engine/temp_dir.h"
#include "qt_app.h"
#include "server/core/serial_counter.h"
#include "server/ui/server_main_form.h"
#include "station_client.h"

using namespace quorva;
using quorva::test::StationClient;

namespace {


std::unique_ptr<TServerMainForm> OpenServer(const std::string& dir, std::vector<QString>& errors,
                                            ServerFormOptions o = {}) {
  test::App();
  o.workDir = dir;
  o.sinhroPort = 0;
  o.showError = [&errors](const QString& e) { errors.push_back(e); };
  auto form = std::make_unique<TServerMainForm>(o);
  form->Edit1->setText("0");
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  return form;
}

TQSOData Contact(int station, int n) {
  TQSOData q;
  q.QSOId = std::to_string(station) + "_" + std::to_string(n);
  q.QSODate = EncodeDateTime(2024, 1, 5);
  q.QSOTime = "07:09";
  q.Call = "DL" + std::to_string(station) + "A" + std::to_string(n);
  q.Band = "20m";
  q.Mode = "CW";
  // No serial of the team's: the serials these stations take are counted apart.
  q.SentExch = "R" + std::to_string(n);
  q.Points = 1;
  q.ModTime = 45000 + n;
  return q;
}

std::string Key(const TNetMessage& m) { return m.Cmd() + "|" + m.QSOId() + "|" + m.Note() + "|" + m.SentExch(); }

}  // namespace

// Ten stations send contacts, edits, deletions, chat, frequencies and serial
// requests at full speed; every station must see every relay once and in the
// server's order, and the file must hold every contact once.
TEST(ServerLoad, TenStationsAtFullSpeed) {
  test::TempDir dir;
  std::vector<QString> errors;
  auto form = OpenServer(dir.Path(), errors);
  ASSERT_TRUE(form->Running());

  constexpr int kStations = 10, kContacts = 1000;
  std::vector<std::unique_ptr<StationClient>> st;
  for (int s = 0; s < kStations; ++s) {
    st.push_back(std::make_unique<StationClient>(form->MainPort()));
    ASSERT_TRUE(st.back()->WaitConnected());
    ASSERT_TRUE(st.back()->Join("PC" + std::to_string(s) + "," + std::to_string(s)));
  }
  for (auto& c : st) c->received.clear();

  // What each station sends, and what the server owes to all or to the others.
  std::size_t toAll = 0, edits = 0, ks = 0;
  for (int n = 0; n < kContacts; ++n) {
    for (int s = 0; s < kStations; ++s) {
      StationClient& c = *st[s];
      c.Send(TNetMessage::Contact("N", Contact(s, n)));
      ++toAll;
      if (n % 10 == 5) {
        TQSOData e = Contact(s, n - 3);
        e.Call += "/P";
        c.Send(TNetMessage::Contact("E", e));
        ++edits;
      }
      if (n % 50 == 7) {
        TNetMessage r;
        r.SetCmd("R");
        r.SetText(qso_layout::QSOId, Contact(s, n - 1).QSOId);
        c.Send(r);
        ++toAll;  // and perhaps a # when it was the server's last contact
      }
      if (n % 20 == 3) {
        c.Send(TNetMessage::Text("M", "<PC" + std::to_string(s) + ">:" + std::to_string(n)));
        c.Send(TNetMessage::Text("F", "  14025.000 - PC" + std::to_string(s)));
        c.Send(TNetMessage::Text("K", "1"));
        c.Send(TNetMessage::Text("#", ""));
        toAll += 4;
        ++ks;
      }
    }
  }
  // Every version stored goes to every station, its sender too.
  const std::size_t editsToEach = edits;
  QElapsedTimer timer;
  timer.start();
  for (auto& c : st) ASSERT_TRUE(c->WaitReceived(toAll + editsToEach, 240000)) << c->received.size();
  QTest::qWait(100);  // nothing more may come
  std::printf("relayed %zu messages to %d stations in %lld ms\n", toAll + editsToEach, kStations,
              static_cast<long long>(timer.elapsed()));

  // Everything sent to all arrives in one order at every station, once. The
  // answer to a K differs (its sender is told the serial it took, the others
  // the next free one): every station gets one answer to each K.
  auto answersK = [](const TNetMessage& m) { return m.Cmd() == "#K" || (m.Cmd() == "#" && m.Note() == "1"); };
  auto common = [&](const StationClient& c) {
    std::vector<std::string> keys;
    for (const TNetMessage& m : c.received)
      if (m.Cmd() != "E" && !answersK(m)) keys.push_back(Key(m));
    return keys;
  };
  for (int s = 0; s < kStations; ++s)
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(st[s]->received.begin(), st[s]->received.end(), answersK)), ks)
        << "station " << s;
  const std::vector<std::string> order = common(*st[0]);
  std::size_t hashFromDeletes = 0;
  for (const std::string& k : order)
    if (k.rfind("#|", 0) == 0 && k.find("|", 2) != 2) ++hashFromDeletes;  // a # carrying an identifier
  EXPECT_EQ(order.size(), toAll - ks + hashFromDeletes);
  for (int s = 1; s < kStations; ++s) EXPECT_EQ(common(*st[s]), order) << "station " << s;
  for (int s = 0; s < kStations; ++s) {
    std::set<std::string> seen;
    std::size_t e = 0;
    for (const TNetMessage& m : st[s]->received) {
      if (m.Cmd() == "N") {
        EXPECT_TRUE(seen.insert(m.QSOId()).second);
      }
      if (m.Cmd() == "E") ++e;
    }
    EXPECT_EQ(seen.size(), std::size_t{kStations} * kContacts);
    EXPECT_EQ(e, editsToEach);
  }
  // K answers count up by one: the sender is told the serial it took, the
  // others the one after it; # answers repeat the counter as it stands.
  int counter = 1;
  std::size_t kAnswers = 0;
  for (const TNetMessage& m : st[0]->received) {
    if (m.Cmd() == "#K") {
      EXPECT_EQ(m.SentExch(), SerialCounterText(counter));
      ++counter;
      ++kAnswers;
      continue;
    }
    if (m.Cmd() != "#") continue;
    if (m.Note() == "1") {
      ++counter;
      ++kAnswers;
    }
    EXPECT_EQ(m.SentExch(), SerialCounterText(counter));
  }
  EXPECT_EQ(kAnswers, ks);
  // Every serial handed out went to one station.
  std::set<std::string> handed;
  for (auto& c : st)
    for (const TNetMessage& m : c->received)
      if (m.Cmd() == "#K") {
        EXPECT_TRUE(handed.insert(m.SentExch()).second) << m.SentExch();
      }
  EXPECT_EQ(handed.size(), ks);

  // The file holds every contact exactly once, and loads back byte-identical.
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(form->Core().LogFileName(), stored));
  EXPECT_EQ(stored, form->Core().ServerRecords());
  std::map<std::string, int> ids;
  for (const QSOBytes& r : stored) ++ids[ReadTextField(r.data(), qso_layout::QSOId)];
  EXPECT_EQ(ids.size(), std::size_t{kStations} * kContacts);
  for (const auto& [id, count] : ids) EXPECT_EQ(count, 1) << id;
  std::string before;
  ASSERT_TRUE(ReadWholeFile(form->Core().LogFileName(), before));

  st.clear();
  form.reset();
  form = OpenServer(dir.Path(), errors);
  EXPECT_EQ(form->Core().ServerRecords(), stored);
  std::string after;
  ASSERT_TRUE(ReadWholeFile(form->Core().LogFileName(), after));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(errors.empty());
}

// A station killed in the middle of a message, one that stops reading and one
// that sends garbage: the others go on and nothing is lost.
TEST(ServerLoad, FaultyStationsDoNotHoldUpTheOthers) {
  test::TempDir dir;
  std::vector<QString> errors;
  ServerFormOptions o;
  o.limits.relayBacklogBytes = 64 * 1024;
  o.limits.stallMs = 1000;
  o.tickMs = 50;
  auto form = OpenServer(dir.Path(), errors, o);
  ASSERT_TRUE(form->Running());

  StationClient a(form->MainPort()), b(form->MainPort()), killed(form->MainPort()), deaf(form->MainPort()),
      noisy(form->MainPort());
  for (auto* c : {&a, &b, &killed, &deaf, &noisy}) ASSERT_TRUE(c->WaitConnected());
  ASSERT_TRUE(a.Join("a,1"));
  ASSERT_TRUE(b.Join("b,2"));
  ASSERT_TRUE(killed.Join("k,3"));
  ASSERT_TRUE(noisy.Join("n,5"));
  // The deaf station reads its login answer, then nothing more.
  ASSERT_TRUE(deaf.Join("d,4"));
  QObject::disconnect(&deaf.socket, &QTcpSocket::readyRead, nullptr, nullptr);
  deaf.socket.setReadBufferSize(1);
  deaf.socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 5; }, 5000));
  a.received.clear();
  b.received.clear();

  // Killed mid-message.
  TNetMessage half = TNetMessage::Contact("N", Contact(3, 1));
  killed.socket.write(reinterpret_cast<const char*>(half.data()), 150);
  killed.socket.flush();
  QTest::qWait(50);
  killed.socket.abort();

  // Garbage frames: unknown words, lengths beyond capacity, absurd dates.
  std::mt19937 rng(99);
  for (int i = 0; i < 200; ++i) {
    NetMessageBytes junk;
    for (auto& x : junk) x = static_cast<uint8_t>(rng());
    junk[1] = "NEZ?!RT"[i % 7];
    noisy.Send(TNetMessage::FromBytes(junk.data()));
  }

  // Enough traffic to fill what the deaf station does not read.
  std::size_t sent = 0;
  QElapsedTimer timer;
  timer.start();
  while (form->ListBox1->count() > 3 && timer.elapsed() < 60000) {
    for (int i = 0; i < 200; ++i, ++sent) a.Send(TNetMessage::Text("M", "<a>:" + std::to_string(sent)));
    QTest::qWait(20);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 3; }, 10000));
  EXPECT_TRUE(form->Protocol->toPlainText().contains("Dropped"));

  // The others got every chat line and go on with contacts.
  for (int n = 0; n < 20; ++n) a.Send(TNetMessage::Contact("N", Contact(1, n)));
  std::size_t chats = sent, contacts = 20;
  ASSERT_TRUE(a.WaitReceived(chats + contacts, 20000));
  ASSERT_TRUE(b.WaitReceived(chats + contacts, 20000));
  std::size_t aN = 0;
  for (const TNetMessage& m : b.received) aN += m.Cmd() == "N" && m.QSOId().rfind("1_", 0) == 0;
  EXPECT_EQ(aN, contacts);
  // The file holds a's contacts and whatever of the garbage was a usable contact, all well formed.
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(form->Core().LogFileName(), stored));
  EXPECT_EQ(stored, form->Core().ServerRecords());
  for (QSOBytes r : stored) {
    QSOBytes clamped = r;
    ClampRecordLengths(clamped.data());
    EXPECT_EQ(clamped, r);
  }
  std::size_t ofA = 0;
  for (const QSOBytes& r : stored) ofA += ReadTextField(r.data(), qso_layout::QSOId).rfind("1_", 0) == 0;
  EXPECT_EQ(ofA, contacts);
  EXPECT_EQ(std::count_if(stored.begin(), stored.end(),
                          [](const QSOBytes& r) { return ReadTextField(r.data(), qso_layout::QSOId) == "3_1"; }),
            0);
  EXPECT_TRUE(errors.empty());
}

// A station sends many contacts in one go and closes its socket at once, not
// reading what the server relays back to it: every contact it sent before the
// end is stored once and relayed once to the station that stays, although the
// relays to the sender find it gone. The server reads all of them after the
// end, as from a station killed while the server was busy: several batches in
// one read, and the sender held back by its own unread relays.
TEST(ServerLoad, ContactsSentJustBeforeTheEndAreAllKept) {
  test::TempDir dir;
  std::vector<QString> errors;
  ServerFormOptions o;
  o.limits.relayBacklogBytes = 32 * 1024;  // 25 contacts a batch
  auto form = OpenServer(dir.Path(), errors, o);
  ASSERT_TRUE(form->Running());
  StationClient sender(form->MainPort()), other(form->MainPort());
  ASSERT_TRUE(sender.WaitConnected());
  ASSERT_TRUE(other.WaitConnected());
  ASSERT_TRUE(sender.Join("s,1"));
  ASSERT_TRUE(other.Join("o,2"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 2; }, 5000));
  other.received.clear();

  // Handed to the network while the server's loop does not run, so that all
  // of it waits for the server when the socket goes.
  constexpr int kContacts = 200;
  std::vector<uint8_t> bytes;
  for (int n = 0; n < kContacts; ++n) {
    const TNetMessage m = TNetMessage::Contact("N", Contact(1, n));
    bytes.insert(bytes.end(), m.data(), m.data() + kNetMessageSize);
  }
  QObject::disconnect(&sender.socket, &QTcpSocket::readyRead, nullptr, nullptr);
  const int fd = static_cast<int>(sender.socket.socketDescriptor());
  ASSERT_GE(fd, 0);
  std::size_t sent = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    const ssize_t w = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (w > 0) sent += static_cast<std::size_t>(w);
    int unsent = 0;
    if (sent == bytes.size() && ::ioctl(fd, SIOCOUTQ, &unsent) == 0 && unsent == 0) break;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, 10);
  }
  int unsent = -1;
  ASSERT_EQ(::ioctl(fd, SIOCOUTQ, &unsent), 0);
  ASSERT_EQ(sent, bytes.size());
  ASSERT_EQ(unsent, 0);  // all of it is with the server: the close cannot take any back
  sender.socket.abort();

  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ListBox1->count() == 1; }, 20000));
  other.WaitReceived(kContacts, 20000);
  QTest::qWait(100);  // nothing more may come
  std::map<std::string, int> relayed;
  for (const TNetMessage& m : other.received)
    if (m.Cmd() == "N") ++relayed[m.QSOId()];
  EXPECT_EQ(relayed.size(), std::size_t{kContacts});
  for (const auto& [id, count] : relayed) EXPECT_EQ(count, 1) << id;

  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(form->Core().LogFileName(), stored));
  std::map<std::string, int> ids;
  for (const QSOBytes& r : stored) ++ids[ReadTextField(r.data(), qso_layout::QSOId)];
  EXPECT_EQ(ids.size(), std::size_t{kContacts});
  for (const auto& [id, count] : ids) EXPECT_EQ(count, 1) << id;
  EXPECT_TRUE(errors.empty());
}
