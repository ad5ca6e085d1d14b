// quorvahub keeps one copy of each contact and one connection per station
// identity: a contact sent again is stored and heard once, and a login that
// is repeated instead of registered gives its name and ID back on time.
// Stations are real sockets on loopback.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <memory>

#include "engine/log_file.h"
#include "engine/temp_dir.h"
#include "open_server.h"
#include "station_client.h"

using namespace quorva;
using quorva::test::OpenServer;
using quorva::test::StationClient;

namespace {

TQSOData Contact(const std::string& id, const std::string& call, TDateTime mod) {
  TQSOData q;
  q.QSOId = id;
  q.QSODate = EncodeDateTime(2024, 1, 5);
  q.QSOTime = "07:09";
  q.Call = call;
  q.Band = "20m";
  q.Mode = "CW";
  q.Points = 1;
  q.ModTime = mod;
  return q;
}

// What reached the station up to the answer to a "#" it asks for now: the
// server answers after everything it relayed before.
std::vector<TNetMessage> Heard(StationClient& s) {
  const std::size_t before = s.received.size();
  s.Send(TNetMessage::Text("#", ""));
  const bool answered = QTest::qWaitFor(
      [&] {
        for (std::size_t i = before; i < s.received.size(); ++i)
          if (s.received[i].Cmd() == "#") return true;
        return false;
      },
      5000);
  EXPECT_TRUE(answered);
  std::vector<TNetMessage> heard;
  for (const TNetMessage& m : s.received)
    if (m.Cmd() != "#") heard.push_back(m);
  s.received.clear();
  return heard;
}

}  // namespace

// A contact the server holds already comes again, in every order and mix a
// synchronisation and a burst can bring: it is stored and relayed once; a
// version its station marks as edited there is an edit, stored in place and
// relayed; a copy not edited changes nothing, whatever its time.
TEST(ServerIdentity, AContactIsStoredOnceWhateverTheOrder) {
  test::TempDir dir;
  auto form = OpenServer(dir.Path());
  StationClient a(form->MainPort()), b(form->MainPort());
  ASSERT_TRUE(a.Join("ContestPC1,1"));
  ASSERT_TRUE(b.Join("ContestPC2,2"));
  Heard(a);
  Heard(b);
  const TDateTime t0 = EncodeDateTime(2024, 1, 5, 7, 9, 0);
  const auto edited = [](const TQSOData& q) {
    TNetMessage m = TNetMessage::Contact("N", q);
    m.SetEditedHere(true);
    return m;
  };

  struct Case {
    const char* what;
    std::vector<TNetMessage> sent;  // by a, in one write
    std::vector<std::string> heard;  // calls of the N records b receives
  };
  const Case cases[] = {
      {"the same contact twice in one burst",
       {TNetMessage::Contact("N", Contact("1_1", "DL1AA", t0)), TNetMessage::Contact("N", Contact("1_1", "DL1AA", t0))},
       {"DL1AA"}},
      {"again, as a synchronisation sends it", {TNetMessage::Contact("N", Contact("1_1", "DL1AA", t0))}, {}},
      {"again unrelayed", {TNetMessage::Contact("N-", Contact("1_1", "DL1AA", t0))}, {}},
      {"a later copy never edited since", {TNetMessage::Contact("N", Contact("1_1", "DL1AB", t0 + 0.01))}, {}},
      {"a version edited on its station", {edited(Contact("1_1", "DL1AB", t0 + 0.01))}, {"DL1AB"}},
      {"an earlier copy after it", {TNetMessage::Contact("N", Contact("1_1", "DL1AC", t0 + 0.005))}, {}},
      {"a new contact between two copies of the first",
       {TNetMessage::Contact("N", Contact("1_1", "DL1AB", t0 + 0.01)),
        TNetMessage::Contact("N", Contact("1_2", "DL2AA", t0)),
        TNetMessage::Contact("N", Contact("1_1", "DL1AB", t0 + 0.01))},
       {"DL2AA"}},
  };
  for (const Case& c : cases) {
    QByteArray burst;
    for (const TNetMessage& m : c.sent) burst.append(reinterpret_cast<const char*>(m.data()), kNetMessageSize);
    a.socket.write(burst);
    std::vector<std::string> calls;
    for (const TNetMessage& m : Heard(b)) calls.push_back(m.QSO().Call);
    EXPECT_EQ(calls, c.heard) << c.what;
    Heard(a);
  }
  ASSERT_TRUE(form->Core().FlushPending());
  std::vector<QSOBytes> stored;
  ASSERT_TRUE(LoadLogRecords(form->Core().LogFileName(), stored));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(DecodeQSO(stored[0].data()).Call, "DL1AB");
  EXPECT_EQ(DecodeQSO(stored[1].data()).Call, "DL2AA");
  ASSERT_EQ(form->Core().ServerQSOs().size(), 2u);
  EXPECT_EQ(form->Core().ServerQSOs()[0].Call, "DL1AB");
}

// A stranger that repeats its login instead of registering it is refused the
// second time and closed when its first login's time to register is over:
// the station with that ID gets in then, whatever the stranger goes on sending.
TEST(ServerIdentity, ARepeatedLoginDoesNotHoldAnIdBeyondItsTime) {
  test::TempDir dir;
  ServerFormOptions o;
  o.limits.registerMs = 1000;
  o.tickMs = 50;
  auto form = OpenServer(dir.Path(), o);
  StationClient squat(form->MainPort());
  ASSERT_TRUE(squat.WaitConnected());
  QElapsedTimer t;
  t.start();
  squat.Send(TNetMessage::Text("L", "squat,7"));
  ASSERT_TRUE(squat.WaitReceived(1));
  EXPECT_EQ(squat.received[0].Cmd(), "L#OK");
  QTest::qWait(700);
  squat.Send(TNetMessage::Text("L", "squat,7"));
  ASSERT_TRUE(squat.WaitReceived(2));
  EXPECT_EQ(squat.received[1].Cmd(), "ERR#ID");
  StationClient early(form->MainPort());
  ASSERT_TRUE(early.WaitConnected());
  early.Send(TNetMessage::Text("L", "ContestPC7,7"));
  ASSERT_TRUE(early.WaitReceived(1));
  EXPECT_EQ(early.received[0].Cmd(), "ERR#ID");  // still held within its time

  ASSERT_TRUE(squat.WaitDisconnected(3000));
  std::printf("the repeated login was closed %lld ms after the first\n", static_cast<long long>(t.elapsed()));
  EXPECT_LT(t.elapsed(), 1500);
  StationClient pc7(form->MainPort());
  ASSERT_TRUE(pc7.WaitConnected());
  EXPECT_TRUE(pc7.Join("ContestPC7,7"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Core().Stations().size() == 1; }, 5000));
  EXPECT_EQ(form->Core().Stations()[0].ID, "7");
}
