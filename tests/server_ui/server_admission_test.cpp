// Who quorvahub lets in, over real loopback sockets: the synchronisation port
// serves only an address with a logged-in station, the allowed addresses
// keep others out, and the listen address limits where it can be reached.
// 127.0.0.1 and 127.0.0.2 stand for two machines.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <memory>

#include "engine/ini_file.h"
#include "engine/temp_dir.h"
#include "qt_app.h"
#include "server/ui/server_main_form.h"
#include "station_client.h"

using namespace quorva;
using quorva::test::StationClient;

namespace {

class ServerAdmissionTest : public ::testing::Test {
 protected:
  void SetUp() override { test::App(); }

  // The server with these settings in "quorvahub.ini", started on free ports.
  std::unique_ptr<TServerMainForm> Start(const std::string& listen, const std::string& allowed) {
    IniFile ini(dir.File("quorvahub.ini"));
    ini.WriteString("Server", "ListenAddress", listen);
    ini.WriteString("Server", "AllowedAddresses", allowed);
    ServerFormOptions o;
    o.workDir = dir.Path();
    o.sinhroPort = 0;
    o.showError = [this](const QString& e) { errors.push_back(e); };
    auto form = std::make_unique<TServerMainForm>(o);
    form->Edit1->setText("0");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    return form;
  }
  static QString Events(TServerMainForm& f) { return f.Protocol->toPlainText(); }
  // Whether the synchronisation port sends the log's end to this address.
  static bool Synchronised(TServerMainForm& f, const char* from) {
    StationClient sync(f.SinhroPort(), from);
    const auto ended = [&] { return !sync.received.empty() && sync.received.back().Cmd() == "$$"; };
    const bool settled =
        QTest::qWaitFor([&] { return ended() || sync.socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    return settled && ended();
  }

  test::TempDir dir;
  std::vector<QString> errors;
};

}  // namespace

TEST_F(ServerAdmissionTest, SynchronisationServesOnlyAnAddressWithALoggedInStation) {
  auto form = Start("", "");
  ASSERT_TRUE(form->Running());

  // No station anywhere: nobody gets the log, and the event log says why.
  EXPECT_FALSE(Synchronised(*form, "127.0.0.1"));
  EXPECT_TRUE(Events(*form).contains("Refused synchronisation from \"127.0.0.1\": no station is logged in from it"));

  StationClient a(form->MainPort(), "127.0.0.1");
  ASSERT_TRUE(a.Join("ContestPC1,1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Core().Stations().size() == 1; }, 5000));
  EXPECT_TRUE(Synchronised(*form, "127.0.0.1"));

  // The other machine is connected but has not logged in, was refused, or
  // was admitted (L#OK) but never registered (C).
  StationClient quiet(form->MainPort(), "127.0.0.2");
  ASSERT_TRUE(quiet.WaitConnected());
  StationClient refused(form->MainPort(), "127.0.0.2");
  refused.Send(TNetMessage::Text("L", "ContestPC1,1"));
  ASSERT_TRUE(refused.WaitReceived(1));
  EXPECT_EQ(refused.received[0].Cmd(), "ERR#ID");
  EXPECT_FALSE(Synchronised(*form, "127.0.0.2"));
  EXPECT_TRUE(Events(*form).contains("Refused synchronisation from \"127.0.0.2\""));
  // A synchronisation waits for the C of an admitted login (it may be read
  // after the connect); a login that never sends it gets no log, and goes.
  StationClient unregistered(form->MainPort(), "127.0.0.2");
  unregistered.Send(TNetMessage::Text("L", "ContestPC3,3"));
  ASSERT_TRUE(unregistered.WaitReceived(1));
  EXPECT_EQ(unregistered.received[0].Cmd(), "L#OK");
  EXPECT_FALSE(Synchronised(*form, "127.0.0.2"));
  EXPECT_TRUE(unregistered.WaitDisconnected());

  // Once a station of it is admitted, it is served; once it leaves, no more.
  StationClient b(form->MainPort(), "127.0.0.2");
  ASSERT_TRUE(b.Join("ContestPC2,2"));
  EXPECT_TRUE(Synchronised(*form, "127.0.0.2"));
  b.Send(TNetMessage::Text("D", "ContestPC2"));
  ASSERT_TRUE(b.WaitDisconnected());
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Core().Stations().size() == 1; }, 5000));
  EXPECT_FALSE(Synchronised(*form, "127.0.0.2"));
  EXPECT_TRUE(Synchronised(*form, "127.0.0.1"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ServerAdmissionTest, AddressesOutsideTheAllowedOnesAreRefusedAndLogged) {
  auto form = Start("", "10.0.0.0/8, fe80::1%lo, 127.0.0.1");
  ASSERT_TRUE(form->Running());

  StationClient stranger(form->MainPort(), "127.0.0.2");
  EXPECT_TRUE(stranger.WaitDisconnected());
  EXPECT_TRUE(stranger.received.empty());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return Events(*form).contains("Refused connection from \"127.0.0.2\": it is not among the allowed addresses"); },
      5000));
  EXPECT_FALSE(Events(*form).contains("Connection from \"127.0.0.2\""));
  EXPECT_EQ(form->Core().MainConnectionCount(), 0u);
  EXPECT_FALSE(Synchronised(*form, "127.0.0.2"));
  EXPECT_TRUE(Events(*form).contains("Refused synchronisation from \"127.0.0.2\": it is not among the allowed addresses"));

  StationClient member(form->MainPort(), "127.0.0.1");
  ASSERT_TRUE(member.Join("ContestPC1,1"));
  EXPECT_TRUE(Synchronised(*form, "127.0.0.1"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ServerAdmissionTest, SettingsThatCannotBeUsedStartNothing) {
  const struct {
    const char* listen;
    const char* allowed;
    const char* error;
  } cases[] = {
      {"", "192.168.1.0/24, contest-lan", "AllowedAddresses in quorvahub.ini: \"contest-lan\" is neither an address nor a network"},
      {"192.168.1.300", "", "ListenAddress in quorvahub.ini: \"192.168.1.300\" is not an address"},
      {"", ",", "AllowedAddresses in quorvahub.ini: \",\" names no address or network"},
      {"", ";, ;", "AllowedAddresses in quorvahub.ini: \";, ;\" names no address or network"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    errors.clear();
    const auto form = Start(c.listen, c.allowed);
    EXPECT_FALSE(form->Running());
    EXPECT_EQ(form->MainPort(), 0);
    EXPECT_EQ(errors, std::vector<QString>{QString::fromUtf8(c.error)});
  }
}

// Both ports listen on the address set and on no other.
TEST_F(ServerAdmissionTest, TheListenAddressLimitsWhereTheServerIsReached) {
  auto form = Start("127.0.0.2", "");
  ASSERT_TRUE(form->Running());
  for (quint16 port : {form->MainPort(), form->SinhroPort()}) {
    QTcpSocket elsewhere;
    elsewhere.connectToHost(QHostAddress("127.0.0.1"), port);
    EXPECT_FALSE(elsewhere.waitForConnected(3000)) << port;
    EXPECT_EQ(elsewhere.error(), QAbstractSocket::ConnectionRefusedError);
  }
  QTcpSocket there;
  there.connectToHost(QHostAddress("127.0.0.2"), form->MainPort());
  ASSERT_TRUE(there.waitForConnected(3000));
  const TNetMessage login = TNetMessage::Text("L", "ContestPC1,1");
  there.write(reinterpret_cast<const char*>(login.data()), kNetMessageSize);
  EXPECT_TRUE(QTest::qWaitFor([&] { return there.bytesAvailable() >= static_cast<qint64>(kNetMessageSize); }, 5000));

  // Empty is every address, as before.
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  form.reset();
  form = Start("", "");
  QTcpSocket any;
  any.connectToHost(QHostAddress("127.0.0.3"), form->MainPort());
  EXPECT_TRUE(any.waitForConnected(3000));
}
