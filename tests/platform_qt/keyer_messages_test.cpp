/*
 * Checks the message plumbing that the keyer programs share. Named window messages get their
 * numbers from a registry. UdpKeyerMessages turns a message number and its two parameters into one
 * line of text and back, and sends that line to every other listener on one UDP port, handing the
 * decoded values to OnMessage. The null outside programs and the null character buffer must refuse
 * every request, and the buffer must report a character that had nowhere to go through OnStatus.
 */
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <string>
#include <vector>

#include "core_app.h"
#include "platform/band_map/band_map.h"
#include "platform/cluster_monitor/cluster_monitor.h"
#include "platform/cw_keyboard/cw_keyboard.h"
#include "platform/cw_buffer/keyer_char_buffer.h"
#include "platform/keyer_messages/udp_keyer_messages.h"
#include "platform/voice_keyer/voice_keyer.h"
#include "platform/keyer_messages/window_messages.h"

namespace quorva {
namespace {

// Registering again returns the same numbers, and the three names get three different numbers. A
// lookup by number of an unknown id gives an empty name, and an empty name registers as 0.
TEST(WindowMessagesTest, NamesGetStableNumbers) {
  const KeyerMessageIds ids = RegisterKeyerMessages();
  EXPECT_GE(ids.CWMsgId, 0xC000);
  EXPECT_NE(ids.CWMsgId, ids.SSBMsgId);
  EXPECT_NE(ids.CWMsgId, ids.CwTypeMsgId);
  EXPECT_NE(ids.SSBMsgId, ids.CwTypeMsgId);
  EXPECT_EQ(RegisterWindowMessage("Dorvik_CW"), ids.CWMsgId);
  EXPECT_EQ(RegisterWindowMessage("DORVIK_cw"), ids.CWMsgId);  // names match without regard to case
  EXPECT_EQ(RegisterKeyerMessages().CwTypeMsgId, ids.CwTypeMsgId);
  EXPECT_EQ(WindowMessageName(ids.SSBMsgId), "Dorvik_SSB");
  EXPECT_EQ(WindowMessageName(0x1234), "");
  EXPECT_EQ(RegisterWindowMessage(""), 0);
  EXPECT_EQ(FindWindowMessage("never registered"), 0);
}

// Encode writes the registered name and both parameters in decimal, separated by single spaces.
// 0x100004 is 1048576 + 4, which gives 1048580. An unregistered id encodes to empty text.
TEST(KeyerDatagramTest, EncodeAndDecode) {
  const KeyerMessageIds ids = RegisterKeyerMessages();
  EXPECT_EQ(UdpKeyerMessages::Encode(ids.CWMsgId, 27, 0), "Dorvik_CW 27 0");
  EXPECT_EQ(UdpKeyerMessages::Encode(ids.CwTypeMsgId, 131, 0x100004), "CwType_Message 131 1048580");
  EXPECT_EQ(UdpKeyerMessages::Encode(0x1234, 1, 1), "");

  // Each case holds a text, whether Decode accepts it, and the fields it must yield; the fields
  // are left unset for rejected texts.
  struct Case {
    const char* text;
    bool ok;
    uint16_t msg = 0;
    uint32_t w = 0;
    int32_t l = 0;
  } cases[] = {
      {"CwType_Message 131 4", true, ids.CwTypeMsgId, 131, 4},
      {"cwtype_message 111 0", true, ids.CwTypeMsgId, 111, 0},
      {"Dorvik_SSB 5 -1", true, ids.SSBMsgId, 5, -1},
      {"Dorvik_CW 4294967295 0", true, ids.CWMsgId, 4294967295u, 0},
      {"Dorvik_CW 4294967296 0", false},
      {"Dorvik_CW -1 0", false},
      {"Dorvik_CW 5", false},
      {"Dorvik_CW 5 0 7", false},
      {"Dorvik_CW 5 x", false},
      {"Dorvik_CW  5 0", false},
      {"Unknown_Message 5 0", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint16_t msg = 0;
    uint32_t w = 0;
    int32_t l = 0;
    // ASSERT stops the loop at the first text whose acceptance differs, so later field checks
    // never run on a wrong decode.
    ASSERT_EQ(UdpKeyerMessages::Decode(c.text, msg, w, l), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(msg, c.msg);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(l, c.l);
  }
}

// Binding to port 0 lets the system choose a free port. The probe socket closes on return, so the
// caller can bind that port itself.
int FreeUdpPort() {
  QUdpSocket probe;
  probe.bind(QHostAddress::LocalHost, 0);
  return probe.localPort();
}

struct Received {
  uint16_t msg;
  uint32_t w;
  int32_t l;
  // The defaulted == lets EXPECT_EQ compare whole vectors of received messages.
  bool operator==(const Received&) const = default;
};

TEST(UdpKeyerMessagesTest, EveryListenerButTheSenderGetsABroadcast) {
  test::CoreApp();
  const KeyerMessageIds ids = RegisterKeyerMessages();
  const int port = FreeUdpPort();
  // Both objects share one port, as the logger and a keyer program would on one machine.
  UdpKeyerMessages logger(port), keyer(port);
  std::vector<Received> atLogger, atKeyer;
  logger.OnMessage = [&](uint16_t m, uint32_t w, int32_t l) { atLogger.push_back({m, w, l}); };
  keyer.OnMessage = [&](uint16_t m, uint32_t w, int32_t l) { atKeyer.push_back({m, w, l}); };
  std::string error;
  ASSERT_TRUE(logger.Listen(&error)) << error;
  ASSERT_TRUE(keyer.Listen(&error)) << error;

  // An outside keyer program listening on the same port sees the plain text.
  QUdpSocket outside;
  // ShareAddress with ReuseAddressHint lets this socket bind the same port as the two listeners.
  // It binds the loopback broadcast address that the test's own datagrams are sent to.
  ASSERT_TRUE(outside.bind(QHostAddress("127.255.255.255"), static_cast<quint16>(port),
                           QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));

  ASSERT_TRUE(logger.Broadcast(ids.CWMsgId, 27, 0, &error)) << error;
  // The wait needs both the keyer's callback and the outside datagram, because they arrive
  // independently.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !atKeyer.empty() && outside.hasPendingDatagrams(); }, 3000));
  EXPECT_EQ(atKeyer, (std::vector<Received>{{ids.CWMsgId, 27, 0}}));
  EXPECT_EQ(outside.receiveDatagram().data().toStdString(), "Dorvik_CW 27 0");

  // A command from the outside program reaches both; garbage reaches nobody.
  QUdpSocket sender;
  sender.writeDatagram(QByteArray("not a message"), QHostAddress("127.255.255.255"), static_cast<quint16>(port));
  sender.writeDatagram(QByteArray("CwType_Message 128 0"), QHostAddress("127.255.255.255"), static_cast<quint16>(port));
  // The logger expects 1 message, the outside command. The keyer expects 2: the logger's CW
  // broadcast and then the same command. The garbage line adds to neither count.
  ASSERT_TRUE(QTest::qWaitFor([&] { return atLogger.size() == 1 && atKeyer.size() == 2; }, 3000));
  EXPECT_EQ(atLogger.front(), (Received{ids.CwTypeMsgId, 128, 0}));
  // The extra 100 ms gives a late echo of the logger's own broadcast time to show up in its count.
  QTest::qWait(100);
  EXPECT_EQ(atLogger.size(), 1u);  // its own broadcast never came back
  EXPECT_EQ(atKeyer.size(), 2u);
}

TEST(UdpKeyerMessagesTest, UnusablePortOrMessage) {
  test::CoreApp();
  // Port 0 cannot be listened on, and Listen fills the error text.
  UdpKeyerMessages none(0);
  std::string error;
  EXPECT_FALSE(none.Listen(&error));
  EXPECT_FALSE(error.empty());
  UdpKeyerMessages ok(FreeUdpPort());
  // The id is unregistered, so Encode gives empty text and Broadcast fails.
  EXPECT_FALSE(ok.Broadcast(0x1234, 1, 0, &error));
}

TEST(OutsideProgramsTest, NullImplementationsReportThemselvesUnavailable) {
  NullVoiceKeyer voice;
  NullCwKeyboard cwKeyboard;
  NullBandMap bandMap;
  NullClusterMonitor monitor;
  for (OutsideProgram* p : std::initializer_list<OutsideProgram*>{&voice, &cwKeyboard, &bandMap, &monitor}) {
    EXPECT_FALSE(p->Available());
    std::string error;
    EXPECT_FALSE(p->Connect(&error));
    EXPECT_NE(error.find("not available"), std::string::npos);
    p->Disconnect();
  }
  std::string error;
  EXPECT_FALSE(voice.Play(5, 0, 0, &error));
  EXPECT_FALSE(cwKeyboard.SetTransmitRadio(1, &error));
  EXPECT_FALSE(bandMap.AddSpot("DL1ABC", 14025000, "RZ3AA", &error));
  EXPECT_FALSE(bandMap.Refresh(&error));
  EXPECT_FALSE(monitor.RequestUpdate(&error));
  // This Put happens before OnStatus is set, so nothing records it. Only the Put after OnStatus is
  // set is expected to appear in told.
  NullKeyerCharBuffer buffer;
  EXPECT_FALSE(buffer.Available());
  buffer.ExchangeInit(1);
  buffer.PutSymToTxBuffer('A');
  // Whoever listens hears that a character had nowhere to go; the stop and
  // speed keys, which the keyer programs use too, say nothing.
  std::vector<std::string> told;
  buffer.OnStatus = [&](const std::string& text) { told.push_back(text); };
  buffer.AbortSending();
  buffer.ChangeSpeed(true);
  buffer.PutSymToTxBuffer('A');
  EXPECT_EQ(told, std::vector<std::string>{NullKeyerCharBuffer::kNoSender});
}

}  // namespace
}  // namespace quorva
