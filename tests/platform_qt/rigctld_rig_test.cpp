/*
 * Drives RigctldRig against a real rigctld running its dummy radio, against a scripted TCP server,
 * and with no server at all. The rig reads the radio repeatedly through the event loop and keeps
 * the last readings for Freq, Mode and Vfo. It reports through two callbacks: OnParamsChange with
 * a bit set of what changed, and OnFailure with a text naming the rig. Connect only starts the
 * link, so tests wait on the event loop for readiness or failure. The mode name conversion, the
 * factory that picks a rig class, and NullRig are checked at the end.
 */
#include "platform/rig/rigctld_rig.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <memory>

#include "core_app.h"
#include "rigctld_process.h"
#include "platform/rig/null_rig.h"
#include "platform/rig/rig_factory.h"

namespace quorva {
namespace {

using test::FreePort;
using test::Rigctld;

// Collects what the rig raises.
struct Events {
  // Each change bit set, in the order the rig raised it.
  std::vector<int32_t> params;
  // Each failure text, in the order raised.
  std::vector<std::string> failures;
  // Attach replaces the rig's two handlers with ones that append here. After events_ is reset it
  // must be attached again, as the lost-server test does.
  void Attach(RigControl& rig) {
    rig.OnParamsChange = [this](int32_t p) { params.push_back(p); };
    rig.OnFailure = [this](const std::string& e) { failures.push_back(e); };
  }
};

class RigctldRigTest : public ::testing::Test {
 protected:
  // One QCoreApplication for the suite gives the rig's sockets and timers an event loop.
  static void SetUpTestSuite() { test::CoreApp(); }
  void SetUp() override {
    ASSERT_TRUE(server_.Start()) << "rigctld (libhamlib-utils) could not be started";
    // A loaded machine can hold rigctld back for seconds; no test here waits
    // for the answer time-out.
    rig_ = std::make_unique<RigctldRig>("Rig 1", "127.0.0.1", server_.Port(), RigctldTiming{50, 8000});
    events_.Attach(*rig_);
    std::string error;
    ASSERT_TRUE(rig_->Connect(&error)) << error;
    // Connect returning true does not mean the radio answered. Readiness follows the first full
    // reading, which arrives through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig_->IsReady(); }, 10000)) << rig_->LastError();
  }
  // Waits for a reading that satisfies what the test expects.
  bool WaitFor(const std::function<bool()>& ok) { return QTest::qWaitFor(ok, 10000); }

  Rigctld server_;
  std::unique_ptr<RigctldRig> rig_;
  Events events_;
};

TEST_F(RigctldRigTest, FirstReadingRaisesAChangeOfEverything) {
  ASSERT_TRUE(WaitFor([&] { return !events_.params.empty(); }));
  // Only the first event is checked: it carries the frequency, VFO and mode bits together.
  const int32_t first = events_.params.front();
  EXPECT_TRUE(first & kParamFreq);
  EXPECT_TRUE(first & kVfoAA);
  EXPECT_TRUE(first & kRigModeFM);
  EXPECT_EQ(rig_->RigType(), "Hamlib Dummy");
  EXPECT_EQ(rig_->Freq(), 145000000);  // the dummy rig's start values
  EXPECT_EQ(rig_->Mode(), kRigModeFM);
  EXPECT_EQ(rig_->Vfo(), kVfoAA);
  EXPECT_TRUE(events_.failures.empty());
}

TEST_F(RigctldRigTest, ChangesMadeAtTheRadioAreFollowed) {
  // The event that carries a bit; events arrive through the event loop, after the reading.
  auto eventWith = [&](int32_t bit) -> std::optional<int32_t> {
    for (int32_t p : events_.params)
      if (p & bit) return p;
    return std::nullopt;
  };
  ASSERT_TRUE(WaitFor([&] { return !events_.params.empty(); }));
  // Clearing here leaves only events raised after the change made at the radio.
  events_.params.clear();
  // Ask talks to rigctld directly, as a change made at the radio would. "RPRT 0" is rigctld's
  // reply for success.
  ASSERT_NE(server_.Ask("F 7025000").find("RPRT 0"), std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return eventWith(kParamFreq).has_value(); }));
  EXPECT_EQ(rig_->Freq(), 7025000);

  // "S 1 VFOB" turns split on with VFO B transmitting. The rig then reports kVfoAB.
  ASSERT_NE(server_.Ask("S 1 VFOB").find("RPRT 0"), std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return eventWith(kParamSplitOn).has_value(); }));
  EXPECT_EQ(rig_->Vfo(), kVfoAB);
  EXPECT_TRUE(*eventWith(kParamSplitOn) & kVfoAB);
  // The frequency did not change here, so the split event must not carry kParamFreq.
  EXPECT_FALSE(*eventWith(kParamSplitOn) & kParamFreq);  // only what changed
}

TEST_F(RigctldRigTest, CommandsReachTheRadio) {
  std::string error;
  // SetFreq updates the kept frequency at once. rigctld is then asked until it reports the new
  // value.
  ASSERT_TRUE(rig_->SetFreq(14025000, &error)) << error;
  EXPECT_EQ(rig_->Freq(), 14025000);  // at once, before the radio is read again
  ASSERT_TRUE(WaitFor([&] { return server_.Ask("f").find("Frequency: 14025000") != std::string::npos; }));

  // Each rig mode paired with the Hamlib name rigctld reports for it.
  const std::pair<int32_t, const char*> modes[] = {
      {kRigModeCWU, "CW"},       {kRigModeCWL, "CWR"}, {kRigModeSSBU, "USB"}, {kRigModeSSBL, "LSB"},
      {kRigModeDataU, "PKTUSB"}, {kRigModeDataL, "RTTY"}, {kRigModeAM, "AM"},   {kRigModeFM, "FM"},
  };
  for (auto [mode, name] : modes) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(rig_->SetMode(mode, &error)) << error;
    EXPECT_EQ(rig_->Mode(), mode);
    const std::string answer = std::string("Mode: ") + name + "\n";
    EXPECT_TRUE(WaitFor([&] { return server_.Ask("m").find(answer) != std::string::npos; }));
  }
  // Two mode bits together name no single mode, so SetMode fails with an error text.
  EXPECT_FALSE(rig_->SetMode(kRigModeCWU | kRigModeSSBU, &error));
  EXPECT_FALSE(error.empty());
  // 0 is what a mode name without a rig mode turns into: the mode stays.
  EXPECT_TRUE(rig_->SetMode(0, &error));
  // FM was the last mode set in the loop, and SetMode(0) keeps it.
  EXPECT_EQ(rig_->Mode(), kRigModeFM);

  // With split on, the VFO that does not receive is tuned as the transmit VFO.
  ASSERT_NE(server_.Ask("S 1 VFOB").find("RPRT 0"), std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return rig_->Vfo() == kVfoAB; }));
  // With B transmitting, SetFreqB must show up as rigctld's TX frequency, read through "i".
  // SetFreqA must show up as the receive frequency, read through "f".
  ASSERT_TRUE(rig_->SetFreqB(14030000, &error)) << error;
  ASSERT_TRUE(rig_->SetFreqA(14010000, &error)) << error;
  EXPECT_TRUE(WaitFor([&] { return server_.Ask("i").find("TX Frequency: 14030000") != std::string::npos; }));
  EXPECT_TRUE(WaitFor([&] { return rig_->Freq() == 14010000 && server_.Ask("f").find("14010000") != std::string::npos; }));
  EXPECT_TRUE(events_.failures.empty()) << events_.failures.front();
}

TEST_F(RigctldRigTest, ServerGoneIsReportedAndReadsStop) {
  // Killing the server must produce a failure naming the rig. The kept readings then read as
  // empty, and later commands fail with an error text.
  server_.Kill();
  ASSERT_TRUE(WaitFor([&] { return !events_.failures.empty(); }));
  EXPECT_NE(events_.failures.front().find("Rig 1"), std::string::npos);
  EXPECT_FALSE(rig_->IsReady());
  EXPECT_EQ(rig_->Freq(), std::nullopt);
  std::string error;
  EXPECT_FALSE(rig_->SetFreq(7000000, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(RigctldRigTest, ALostServerIsSoughtAgainAndReadAsNew) {
  ASSERT_TRUE(WaitFor([&] { return !events_.params.empty(); }));
  const int port = server_.Port();
  // Sought every 100 ms from here on: the rig made anew with a short pause.
  rig_ = std::make_unique<RigctldRig>("Rig 1", "127.0.0.1", port, RigctldTiming{50, 8000, 100});
  events_ = {};
  events_.Attach(*rig_);
  // A null error pointer is accepted by Connect.
  ASSERT_TRUE(rig_->Connect(nullptr));
  ASSERT_TRUE(WaitFor([&] { return rig_->IsReady(); }));
  server_.Kill();
  ASSERT_TRUE(WaitFor([&] { return !events_.failures.empty(); }));
  EXPECT_FALSE(rig_->IsReady());
  EXPECT_EQ(rig_->Freq(), std::nullopt);
  EXPECT_NE(rig_->LastError().find("Rig 1"), std::string::npos);
  // Tried again and again meanwhile, each attempt without waiting.
  QTest::qWait(500);
  EXPECT_FALSE(rig_->IsReady());

  // Back, with the radio on another band: read without a new Connect, and
  // the first reading is a change of everything, as after Connect.
  events_.params.clear();
  ASSERT_TRUE(server_.Start(port));
  // The frequency is changed before the rig reads it again, so a reading kept from before the loss
  // would not satisfy the wait.
  ASSERT_NE(server_.Ask("F 7015000").find("RPRT 0"), std::string::npos);
  ASSERT_TRUE(WaitFor([&] { return rig_->IsReady() && rig_->Freq() == 7015000; })) << rig_->LastError();
  // The full change must carry the frequency, VFO A and split-off bits in one event.
  ASSERT_TRUE(WaitFor([&] {
    for (int32_t p : events_.params)
      if ((p & kParamFreq) && (p & kVfoAA) && (p & kParamSplitOff)) return true;
    return false;
  }));

  // Disconnected, it is no longer sought.
  rig_->Disconnect();
  server_.Kill();
  const std::size_t failures = events_.failures.size();
  ASSERT_TRUE(server_.Start(port));
  QTest::qWait(400);
  EXPECT_FALSE(rig_->IsReady());
  EXPECT_EQ(events_.failures.size(), failures);
}

TEST_F(RigctldRigTest, DisconnectRaisesNothingMore) {
  // Disconnect clears the kept readings, and a server killed afterwards raises no event of either
  // kind.
  rig_->Disconnect();
  EXPECT_FALSE(rig_->IsReady());
  EXPECT_EQ(rig_->Vfo(), std::nullopt);
  const std::size_t before = events_.params.size();
  server_.Kill();
  QTest::qWait(300);
  EXPECT_TRUE(events_.failures.empty());
  EXPECT_EQ(events_.params.size(), before);
}

TEST(RigctldRigNoServerTest, NothingListening) {
  test::CoreApp();
  // A port with no listener still lets Connect return true; the refusal arrives later as a failure
  // naming the rig.
  RigctldRig rig("Rig 2", "127.0.0.1", FreePort(), RigctldTiming{50, 1000});
  Events events;
  events.Attach(rig);
  std::string error;
  ASSERT_TRUE(rig.Connect(&error));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !events.failures.empty(); }, 5000));
  EXPECT_NE(events.failures.front().find("Rig 2"), std::string::npos);
  EXPECT_EQ(rig.Freq(), std::nullopt);
  EXPECT_FALSE(rig.SetFreq(7000000, &error));

  // An empty host, or port 70000 (above 65535), makes Connect itself fail. The first case's error
  // text names the rig.
  RigctldRig unset("Rig 2", "", 4532);
  EXPECT_FALSE(unset.Connect(&error));
  EXPECT_NE(error.find("Rig 2"), std::string::npos);
  RigctldRig badPort("Rig 2", "127.0.0.1", 70000);
  EXPECT_FALSE(badPort.Connect(&error));
}

// A server under the test's control: it answers each command line with what
// the script gives (nothing at all when the script gives an empty text).
class ScriptedServer {
 public:
  // Listens on any free loopback port. Each connection is counted, and the first dropFirst
  // connections are closed at once. Later connections get each complete line trimmed of its line
  // end, counted, and answered with the script's text, if any.
  explicit ScriptedServer(std::function<std::string(const std::string&)> script) : script_(std::move(script)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket* s = server_.nextPendingConnection();
      ++connections;
      if (connections <= dropFirst) {
        s->close();
        return;
      }
      QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
        while (s->canReadLine()) {
          std::string line = s->readLine().trimmed().toStdString();
          ++commands;
          std::string answer = script_(line);
          if (!answer.empty()) s->write(QByteArray::fromStdString(answer));
        }
      });
    });
  }
  int Port() const { return server_.serverPort(); }
  int commands = 0;
  int connections = 0;
  int dropFirst = 0;  // connections closed at once, as rigctld now and then does

 private:
  QTcpServer server_;
  std::function<std::string(const std::string&)> script_;
};

TEST(RigctldRigScriptedTest, SilentServerNeverHoldsTheCaller) {
  test::CoreApp();
  ScriptedServer silent([](const std::string&) { return std::string(); });
  // A 300 in the timing, against the fixture's 8000, lets the silent server be found within the
  // test's 3 s wait.
  RigctldRig rig("Rig 1", "127.0.0.1", silent.Port(), RigctldTiming{50, 300});
  Events events;
  events.Attach(rig);
  std::string error;
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(rig.Connect(&error));
  // Waiting for the first command means the rig is already waiting on an unanswered reply when the
  // calls below are made.
  ASSERT_TRUE(QTest::qWaitFor([&] { return silent.commands > 0; }, 3000));
  t.restart();
  rig.SetFreq(7000000, &error);
  rig.SetMode(kRigModeCWU, &error);
  (void)rig.Freq();
  // SetFreq, SetMode and Freq must all return within 50 ms although the server never answers.
  EXPECT_LT(t.elapsed(), 50);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !events.failures.empty(); }, 3000));
  EXPECT_NE(events.failures.front().find("does not answer"), std::string::npos);
  EXPECT_FALSE(rig.IsReady());
}

// Answers rigctld's extended commands, the ones prefixed with "+", like a Yaesu FT-991 on 3510000
// Hz in CWR with VFO B. Any non-zero readCode turns the four reads into that error. Every other
// command gets setCode.
std::string DummyAnswer(const std::string& cmd, int setCode, int readCode) {
  if (cmd == "+\\dump_caps") return "dump_caps:\nMfg name:\tYaesu\nModel name:\tFT-991\nRPRT 0\n";
  if (readCode != 0 && (cmd == "+f" || cmd == "+m" || cmd == "+v" || cmd == "+s"))
    return cmd.substr(1) + ":\nRPRT " + std::to_string(readCode) + "\n";
  if (cmd == "+f") return "get_freq:\nFrequency: 3510000\nRPRT 0\n";
  if (cmd == "+m") return "get_mode:\nMode: CWR\nPassband: 500\nRPRT 0\n";
  if (cmd == "+v") return "get_vfo:\nVFO: VFOB\nRPRT 0\n";
  if (cmd == "+s") return "get_split_vfo:\nSplit: 0\nTX VFO: VFOB\nRPRT 0\n";
  return "set:\nRPRT " + std::to_string(setCode) + "\n";
}

TEST(RigctldRigScriptedTest, RefusedCommandIsReportedAndTheLinkStays) {
  test::CoreApp();
  ScriptedServer server([](const std::string& cmd) { return DummyAnswer(cmd, -11, 0); });
  RigctldRig rig("Rig 1", "127.0.0.1", server.Port(), RigctldTiming{50, 1000});
  Events events;
  events.Attach(rig);
  std::string error;
  ASSERT_TRUE(rig.Connect(&error));
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.IsReady(); }, 3000));
  // The rig type joins the manufacturer and the model name from dump_caps. VFOB maps to kVfoBB and
  // CWR to kRigModeCWL.
  EXPECT_EQ(rig.RigType(), "Yaesu FT-991");
  EXPECT_EQ(rig.Vfo(), kVfoBB);
  EXPECT_EQ(rig.Mode(), kRigModeCWL);
  // SetFreq returns true before the answer comes. The refusal, -11 here, arrives later as a
  // failure mentioning "refused", and the link stays up.
  ASSERT_TRUE(rig.SetFreq(3520000, &error));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !events.failures.empty(); }, 3000));
  EXPECT_NE(events.failures.front().find("refused"), std::string::npos);
  // The next reading shows the radio where it stayed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 3510000; }, 3000));
  EXPECT_TRUE(rig.IsReady());
}

TEST(RigctldRigScriptedTest, DroppedConnectionIsMadeAgain) {
  test::CoreApp();
  ScriptedServer server([](const std::string& cmd) { return DummyAnswer(cmd, 0, 0); });
  // The first 2 connections are closed at once, so the third one serves the rig. That is why
  // exactly 3 connections are counted and no failure is raised.
  server.dropFirst = 2;
  RigctldRig rig("Rig 1", "127.0.0.1", server.Port(), RigctldTiming{50, 1000});
  Events events;
  events.Attach(rig);
  std::string error;
  ASSERT_TRUE(rig.Connect(&error));
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.IsReady(); }, 5000)) << rig.LastError();
  EXPECT_EQ(server.connections, 3);
  EXPECT_TRUE(events.failures.empty());

  // A server that drops every connection is reported after a few tries.
  ScriptedServer closing([](const std::string&) { return std::string(); });
  // Every connection is dropped. With this timing the failure comes after 4 connections, 1 first
  // try and 3 more.
  closing.dropFirst = 1000;
  RigctldRig other("Rig 2", "127.0.0.1", closing.Port(), RigctldTiming{50, 1000});
  Events otherEvents;
  otherEvents.Attach(other);
  ASSERT_TRUE(other.Connect(&error));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !otherEvents.failures.empty(); }, 5000));
  EXPECT_EQ(closing.connections, 4);
}

TEST(RigctldRigScriptedTest, SilentRadioBehindRigctld) {
  test::CoreApp();
  // readCode is captured by reference, so setting it to 0 later makes the reads succeed without a
  // new server.
  int readCode = -5;
  ScriptedServer server([&](const std::string& cmd) { return DummyAnswer(cmd, 0, readCode); });
  RigctldRig rig("Rig 1", "127.0.0.1", server.Port(), RigctldTiming{50, 1000});
  Events events;
  events.Attach(rig);
  std::string error;
  ASSERT_TRUE(rig.Connect(&error));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !events.failures.empty(); }, 3000));
  // The rigctld link works, but every read fails with -5. This is reported as the radio not
  // answering, once, and the rig is not ready.
  EXPECT_NE(events.failures.front().find("radio does not answer"), std::string::npos);
  EXPECT_FALSE(rig.IsReady());
  QTest::qWait(300);
  EXPECT_EQ(events.failures.size(), 1u);  // once, not at every poll
  readCode = 0;  // switched on again
  // Once the reads succeed, the rig becomes ready by itself, and its new reading raises a change
  // that includes the frequency.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !events.params.empty(); }, 3000));
  EXPECT_TRUE(rig.IsReady());
  EXPECT_EQ(rig.Freq(), 3510000);
  EXPECT_TRUE(events.params.back() & kParamFreq);
}

TEST(RigModeNamesTest, EveryModeValueRoundTrips) {
  // Each rig mode must survive a trip to its Hamlib name and back. Other Hamlib names are folded
  // in: PKTLSB to data LSB and WFM to FM. An unknown name gives 0, and 0 gives an empty name.
  for (int32_t mode : {kRigModeCWU, kRigModeCWL, kRigModeSSBU, kRigModeSSBL, kRigModeDataU, kRigModeDataL,
                       kRigModeAM, kRigModeFM})
    EXPECT_EQ(RigctldRig::ModeOfHamlib(RigctldRig::HamlibMode(mode)), mode);
  EXPECT_EQ(RigctldRig::ModeOfHamlib("PKTLSB"), kRigModeDataL);
  EXPECT_EQ(RigctldRig::ModeOfHamlib("WFM"), kRigModeFM);
  EXPECT_EQ(RigctldRig::ModeOfHamlib("ECSSUSB"), 0);
  EXPECT_EQ(RigctldRig::HamlibMode(0), "");
}

TEST(RigFactoryTest, ServerAddressChoosesTheRadio) {
  test::CoreApp();
  DeviceOptions d;
  // Only rig 1 gets an entry, with port 4533, and it becomes a RigctldRig. Rigs 2 and 3 are left
  // at their defaults and become NullRig.
  d.Rigs[1] = {"", 4533};
  EXPECT_NE(dynamic_cast<RigctldRig*>(MakeRig(1, d).get()), nullptr);
  EXPECT_NE(dynamic_cast<NullRig*>(MakeRig(2, d).get()), nullptr);
  EXPECT_NE(dynamic_cast<NullRig*>(MakeRig(3, d).get()), nullptr);
}

TEST(NullRigTest, NeverConnects) {
  NullRig rig;
  std::string error;
  // NullRig refuses Connect with an error text, keeps no readings, and fails every command.
  EXPECT_FALSE(rig.Connect(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(rig.IsReady());
  EXPECT_EQ(rig.Freq(), std::nullopt);
  EXPECT_FALSE(rig.SetFreq(7000000, &error));
  EXPECT_FALSE(rig.SetMode(kRigModeCWU, &error));
}

}  // namespace
}  // namespace quorva
