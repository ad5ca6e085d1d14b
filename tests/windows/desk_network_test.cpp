// quorvadesk's network menu and settings dialog against a scripted server.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "desk_fixture.h"
#include "scripted_server.h"
#include "engine/contest_names.h"
#include "engine/ini_file.h"
#include "net/net_message.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/network_setup_win.h"
#include "windows/new_qso_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// Uses DeskTest's set-up unchanged; each test builds its own folder, server and app.
class DeskNetwork : public DeskTest {};

}  // namespace

TEST_F(DeskNetwork, MenuConnectsLogsInAndLeavesOnClose) {
  PreparedDir dir;
  ScriptedServer server;
  // The server's listening port is written as sePort before the start, so the default connection
  // reaches the scripted server and not a real one.
  dir.Write("quorva.ini", ";;Quorva configuration file\r\n[NetworkSetupWin]\r\nsePort=" +
                              std::to_string(server.listener.serverPort()) + "\r\n");
  // A contest whose exchange is the server's serial.
  const int wpx = ContestIndexOf(kCqWpxCw);
  ASSERT_GE(wpx, 0);
  dir.Write("default.ini", "[General]\r\nContest=" + std::to_string(wpx) + "\r\n");
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TMainForm& f = app.MainForm();
  QAction* mode = f.Action("Networkmode1");
  QAction* conn = f.Action("Connecttoserver1");
  ASSERT_TRUE(mode && conn);
  // Until network mode is on, both connecting and synchronising stay disabled.
  EXPECT_FALSE(conn->isEnabled());
  EXPECT_FALSE(f.Action("Sinhronize1")->isEnabled());
  mode->trigger();
  EXPECT_TRUE(conn->isEnabled());
  EXPECT_TRUE(app.Team().NetworkMode());
  auto* indicator = app.NewQSOWin().findChild<QLabel*>("shNetwork");
  ASSERT_TRUE(indicator);
  EXPECT_FALSE(indicator->isHidden());

  // Set after the start but before connecting, so the synchronisation goes to the server's second
  // listener.
  app.Team().SyncPort = server.syncListener.serverPort();
  // The default settings: this machine's server and the login text ContestPC1,0.
  conn->trigger();
  ASSERT_TRUE(server.WaitPeer());
  ASSERT_TRUE(server.WaitReceived(1));
  EXPECT_EQ(server.received[0].Cmd(), "L");
  EXPECT_EQ(server.received[0].Note(), "ContestPC1,0");
  ASSERT_TRUE(WaitFor([&] { return conn->isChecked(); }, 5000));
  EXPECT_TRUE(app.Team().Connected());
  EXPECT_EQ(indicator->text(), "net");  // connected once the server admits the login

  // The server's admission: the station registers and asks for the serial.
  TNetMessage ok = server.received[0];
  // The admission is the login message copied with only its command changed, so it keeps the
  // station's own note.
  ok.SetCmd("L#OK");
  server.Send(ok);
  // Admission yields two more messages: C with the same login note, then a # request for the
  // serial.
  ASSERT_TRUE(server.WaitReceived(3));
  EXPECT_EQ(server.received[1].Cmd(), "C");
  EXPECT_EQ(server.received[1].Note(), "ContestPC1,0");
  EXPECT_EQ(server.received[2].Cmd(), "#");
  EXPECT_EQ(indicator->text(), "NET");
  TNetMessage serial;
  serial.SetCmd("#");
  serial.SetSentExch("042");
  // The server's serial "042" must land in the entry window's sent field; polled because it
  // arrives over the socket.
  server.Send(serial);
  ASSERT_TRUE(WaitFor([&] { return app.NewQSOWin().eSent()->text() == "042"; }, 5000))
      << app.NewQSOWin().eSent()->text().toStdString();

  // The connection begins with a synchronisation; its end asks for the serial again.
  ASSERT_TRUE(server.WaitReceived(4));
  EXPECT_EQ(server.received[3].Cmd(), "#");
  ASSERT_TRUE(WaitFor([&] { return !app.Team().Synchronizing() && !app.Team().Net().Merging(); }, 5000));

  // Network mode off keeps the connection.
  mode->trigger();
  EXPECT_FALSE(conn->isEnabled());
  EXPECT_TRUE(app.Team().Connected());

  // Closing the main form sends D with the PC name alone, without the ",0" the login carried.
  f.close();
  ASSERT_TRUE(server.WaitReceived(5));
  EXPECT_EQ(server.received[4].Cmd(), "D");
  EXPECT_EQ(server.received[4].Note(), "ContestPC1");
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

// The dialog's constructor reads quorva.ini into cfg and Button1Click writes the fields back to
// both; the second dialog on the same file shows which values survive.
TEST_F(DeskNetwork, SettingsAreKeptButTheTwoCheckBoxesStartUnchecked) {
  PreparedDir dir;
  {
    TNetwork cfg;
    IniFile ini(dir.File("quorva.ini"));
    TNetworkSetupWin w(cfg, ini);
    EXPECT_EQ(cfg.PCName, "ContestPC1");
    EXPECT_EQ(cfg.ServerAddr, "localhost");
    EXPECT_EQ(cfg.Port, 1001);
    EXPECT_EQ(cfg.StationID, 0);
    w.ePCName->setText("Left");
    w.seID->setValue(7);
    w.sePort->setValue(2001);
    w.cbSoftBlock->setChecked(true);
    w.cbLockExch->setChecked(true);
    w.gbLock->setChecked(true);
    // Index 13 is the Ctrl+F1 entry of the CQ macro list.
    w.cbCQ->setCurrentIndex(13);  // Ctrl+F1
    w.Button1Click();
    EXPECT_EQ(cfg.PCName, "Left");
    EXPECT_EQ(cfg.CQMacroIndex, 13);
    EXPECT_TRUE(cfg.SoftTXBlock);
    // The lock-exchange box works inverted: checked gives AllowSerialLock false.
    EXPECT_FALSE(cfg.AllowSerialLock);
  }
  // Reopened on the same file: the group box and the texts come back, but both check boxes start
  // unchecked, giving SoftTXBlock false and AllowSerialLock true; SPMacroIndex was never touched
  // and stays 0.
  TNetwork cfg;
  IniFile ini(dir.File("quorva.ini"));
  TNetworkSetupWin w(cfg, ini);
  EXPECT_EQ(cfg.PCName, "Left");
  EXPECT_EQ(cfg.StationID, 7);
  EXPECT_EQ(cfg.Port, 2001);
  EXPECT_TRUE(cfg.LockByMacros);
  EXPECT_EQ(cfg.CQMacroIndex, 13);
  EXPECT_EQ(cfg.SPMacroIndex, 0);
  EXPECT_FALSE(cfg.SoftTXBlock);
  EXPECT_TRUE(cfg.AllowSerialLock);
}

TEST_F(DeskNetwork, SetupFromTheMenuTakesEffectOnOkOnly) {
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TNetworkSetupWin& w = app.NetworkSetupWin();
  // WhenModal runs the lambda once the dialog is shown modally, because the menu item blocks until
  // the dialog closes.
  WhenModal(&w, [&] {
    w.sePort->setValue(2002);
    w.cbSoftBlock->setChecked(true);
    w.Button2->click();  // Cancel
  });
  app.MainForm().Action("Networksetup1")->trigger();
  EXPECT_EQ(app.Team().Config().Port, 1001);
  EXPECT_FALSE(app.Team().Config().SoftTXBlock);
  // After Cancel the dialog's own fields are back at the configuration's values, not left at what
  // was typed.
  EXPECT_EQ(w.sePort->value(), 1001);
  EXPECT_FALSE(w.cbSoftBlock->isChecked());

  WhenModal(&w, [&] {
    w.sePort->setValue(2002);
    w.ePCName->setText("Right");
    w.Button1->click();  // OK
  });
  app.MainForm().Action("Networksetup1")->trigger();
  EXPECT_EQ(app.Team().Config().Port, 2002);
  EXPECT_EQ(app.Team().PCName(), "Right");
  IniFile ini(dir.File("quorva.ini"));
  // OK writes the port to quorva.ini at once, while the app is still running.
  EXPECT_EQ(ini.ReadInteger("NetworkSetupWin", "sePort", 0), 2002);
}
