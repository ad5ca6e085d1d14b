// The telnet window against a scripted cluster node on loopback, and the
// cluster window's main road, inside quorvadesk.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cstdio>
#include <set>

#include "desk_fixture.h"
#include "fake_rig.h"
#include "engine/clock.h"
#include "engine/ini_file.h"
#include "scripted_server.h"
#include "windows/cluster_win.h"
#include "windows/entry_send_timers.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_2r_win.h"
#include "windows/new_qso_win.h"
#include "windows/properties_win.h"
#include "windows/telnet_connection.h"
#include "windows/qt_convert.h"
#include "windows/telnet_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

std::string DxDe(const char* call, double khz, const char* spotter, const std::string& hhmm) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "DX de %-9.9s%9.1f  %-12.12s %-30.30s %sZ", (std::string(spotter) + ":").c_str(),
                khz, call, "CQ", hhmm.c_str());
  return buf;
}

std::string NowHhMm() {
  const DateTimeParts p = DecodeDateTime(UtcClock().NowUtc());
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d%02d", p.Hour, p.Minute);
  return buf;
}

// Today as a SH/DX reply writes the date: "12-Dec-2026".
std::string TodayDdMmmYyyy() {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const DateTimeParts p = DecodeDateTime(UtcClock().NowUtc());
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d-%s-%04d", p.Day, kMonths[p.Month - 1], p.Year);
  return buf;
}

// A cluster node that says what the test tells it to and records what it hears.
struct ScriptedNode {
  QTcpServer listener;
  QTcpSocket* peer = nullptr;
  std::string heard;

  ScriptedNode() { EXPECT_TRUE(listener.listen(QHostAddress::LocalHost, 0)); }
  bool WaitPeer() {
    if (!WaitFor([&] { return listener.hasPendingConnections(); }, 5000)) return false;
    peer = listener.nextPendingConnection();
    return true;
  }
  bool WaitHeard(const std::string& part) {
    return WaitFor(
        [&] {
          const QByteArray b = peer->readAll();
          heard.append(b.constData(), std::size_t(b.size()));
          return heard.find(part) != std::string::npos;
        },
        5000);
  }
  // The options' cluster node, in the working directory's settings.
  void SetAsTheNodeOf(const PreparedDir& dir) {
    IniFile ini(dir.File("quorva.ini"));
    ini.WriteString("PropertiesWin", "eTelnetServer", "127.0.0.1");
    ini.WriteInteger("PropertiesWin", "eTelnetPort", listener.serverPort());
  }
  // One write, flushed before the next, so that the station reads it apart.
  void Say(const std::string& bytes) {
    peer->write(bytes.data(), qint64(bytes.size()));
    peer->flush();
    QTest::qWait(30);
  }
};

class ClusterTelnet : public DeskTest {
 protected:
  static std::vector<std::string> ShownCalls(const TClusterWin& w) {
    std::vector<std::string> calls;
    for (const SpotRecord& r : w.ShownSpots()) calls.push_back(r.Spot.dx);
    return calls;
  }
};

TEST_F(ClusterTelnet, SpotsOfAScriptedNodeReachTheSpotTableAndTheList) {
  PreparedDir dir;
  ScriptedNode node;
  node.SetAsTheNodeOf(dir);
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);

  TTelnetWin& telnet = app.TelnetWin();
  EXPECT_TRUE(telnet.isVisible());  // "8 - Telnet" is down on a first start
  EXPECT_FALSE(telnet.ClusterPending);
  ASSERT_EQ(telnet.Frames().size(), 1u);
  EXPECT_EQ(telnet.pcClusters->tabText(0).toStdString(), "127.0.0.1");
  EXPECT_EQ(telnet.bT[0]->text().toStdString(), "SH/DX");
  TTelnetFrame& frame = *telnet.Frames()[0];

  // Not connected yet: commands go nowhere.
  telnet.bTClick(1);
  QTest::mouseClick(frame.btnConnect, Qt::LeftButton);
  ASSERT_TRUE(node.WaitPeer());
  ASSERT_TRUE(WaitFor([&] { return frame.IdTelnetDemo().Connected(); }, 5000));

  // The node asks for the terminal type, then for the call.
  node.Say(Bytes({255, 253, 24}));
  ASSERT_TRUE(node.WaitHeard(Bytes({255, 251, 24})));
  node.Say(Bytes({255, 250, 24, 1, 255, 240}) + "login: ");
  ASSERT_TRUE(node.WaitHeard(Bytes({255, 250, 24, 0}) + "dumb" + Bytes({255, 240})));
  ASSERT_TRUE(WaitFor([&] { return frame.MemoLines().back() == "login: "; }, 5000));
  frame.edtSendCommand->setText("w1aw");
  QTest::keyClick(frame.edtSendCommand, Qt::Key_Return);
  EXPECT_TRUE(frame.edtSendCommand->text().isEmpty());
  ASSERT_TRUE(node.WaitHeard("w1aw\r\n"));

  // A spot cut in the middle of its call, CR and LF in separate packets, then
  // a spot in lower case and a SH/DX reply.
  const std::string now = NowHhMm();
  const std::string first = DxDe("JA1ABC", 14025.0, "K1TTT", now);
  node.Say("\r\nHello W1AW\r\n" + first.substr(0, 30));
  EXPECT_TRUE(app.Session().Spots.List(SpotOrder::FreqAsc).empty());  // examined only when complete
  node.Say(first.substr(30) + "\r");
  node.Say("\n" + DxDe("ua9cde", 7012.5, "dl1abc", now) + "\r\n");
  node.Say(" 21025.0  VK2XYZ      " + TodayDdMmmYyyy() + " " + now + "Z  up 2                        <W3LPL>\r\nW1AW de K1TTT >");
  ASSERT_TRUE(WaitFor([&] { return app.Session().Spots.Size() == 3; }, 5000));

  const auto jp = app.Session().Spots.FindCall("JA1ABC");
  ASSERT_TRUE(jp);
  EXPECT_EQ(jp->Spot.freq, 14025000);
  EXPECT_EQ(jp->Spot.band, "20m");
  EXPECT_EQ(jp->Spot.id.size(), 9u);
  EXPECT_TRUE(app.Session().Spots.FindCall("ua9cde"));
  EXPECT_TRUE(app.Session().Spots.FindCall("VK2XYZ"));
  const std::vector<std::string> memo = frame.MemoLines();
  EXPECT_EQ(memo.back(), "W1AW de K1TTT >");
  EXPECT_NE(std::find(memo.begin(), memo.end(), first), memo.end());
  EXPECT_EQ(std::count(memo.begin(), memo.end(), std::string()), 0);  // no line of a lone LF

  // The list shows them in frequency order.
  TClusterWin& cluster = app.ClusterWin();
  ASSERT_TRUE(WaitFor([&] { return cluster.ShownSpots().size() == 3; }, 5000));
  EXPECT_EQ(ShownCalls(cluster), (std::vector<std::string>{"ua9cde", "JA1ABC", "VK2XYZ"}));

  // The same spot again (after the prompt's line) is brought up to date, not added.
  node.Say("\r\n" + DxDe("JA1ABC", 14025.3, "W3LPL", now) + "\r\n");
  ASSERT_TRUE(WaitFor([&] { return app.Session().Spots.FindCall("JA1ABC")->Spot.freq == 14025300; }, 5000));
  EXPECT_EQ(app.Session().Spots.Size(), 3u);

  // Button 1 sends its command.
  telnet.bTClick(1);
  ASSERT_TRUE(node.WaitHeard("sh/dx\r\n"));

  // The node closes: the memo says so.
  node.peer->disconnectFromHost();
  ASSERT_TRUE(WaitFor([&] { return !frame.IdTelnetDemo().Connected(); }, 5000));
  ASSERT_TRUE(WaitFor([&] { return frame.MemoLines().size() >= 3; }, 5000));
  const std::vector<std::string> end = frame.MemoLines();
  ASSERT_GE(end.size(), 3u);
  EXPECT_EQ(end[end.size() - 3], "-----");
  EXPECT_EQ(end[end.size() - 2], "Disconnected");
  EXPECT_TRUE(messages.Errors.empty());
}

TEST_F(ClusterTelnet, ShiftCtrlEnterSpotsTheCallToTheNodeAndKeepsIt) {
  PreparedDir dir;
  ScriptedNode node;
  node.SetAsTheNodeOf(dir);
  RecordingMessages messages;
  DeskApp app(&messages);
  auto owned = std::make_unique<FakeRig>();
  FakeRig& rig = *owned;
  app.Devices().Rigs[0] = std::move(owned);
  Start(app);
  app.MainForm().Action("UseKelvado")->setChecked(true);
  rig.Connect(nullptr);
  rig.freq = 14025340;
  TTelnetFrame& frame = *app.TelnetWin().Frames()[0];
  QTest::mouseClick(frame.btnConnect, Qt::LeftButton);
  ASSERT_TRUE(node.WaitPeer());
  ASSERT_TRUE(WaitFor([&] { return frame.IdTelnetDemo().Connected(); }, 5000));

  TNewQSOWin& entry = app.NewQSOWin();
  entry.eCall()->setText("JA1ABC");
  QTest::keyClick(entry.eCall(), Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_TRUE(node.WaitHeard("DX 14025.3 JA1ABC\r\n")) << node.heard;
  EXPECT_EQ(entry.eCall()->text().toStdString(), "JA1ABC");
  EXPECT_TRUE(app.Session().Spots.List(SpotOrder::FreqAsc).empty());  // nothing spotted locally
  EXPECT_TRUE(messages.Errors.empty());
}

TEST_F(ClusterTelnet, ANodeThatCannotBeReachedIsReportedWithoutFreezing) {
  App();
  quint16 port = 0;
  {
    QTcpServer probe;  // a port nobody listens on any more
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  TelnetConnection c;
  c.Host = "127.0.0.1";
  c.Port = port;
  c.ConnectTimeoutMs = 2000;
  std::string failed;
  c.OnFailed = [&](const std::string& why) { failed = why.empty() ? "?" : why; };
  c.Connect();
  ASSERT_TRUE(WaitFor([&] { return !failed.empty(); }, 5000));
  EXPECT_FALSE(c.Connected());
  EXPECT_FALSE(c.SendLine("sh/dx"));

  // Node settings changed in the options replace the page; the new one is not connected.
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TTelnetWin& telnet = app.TelnetWin();
  ASSERT_EQ(telnet.Frames().size(), 1u);
  telnet.DeleteCluster();
  EXPECT_EQ(telnet.pcClusters->count(), 1);
  EXPECT_EQ(telnet.pcClusters->tabText(0).toStdString(), "-==-");
  telnet.SendData("sh/dx");  // no frame: nothing happens
  telnet.AddCluster("127.0.0.1", port);
  ASSERT_EQ(telnet.Frames().size(), 1u);
  QTest::mouseClick(telnet.Frames()[0]->btnConnect, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return telnet.Frames()[0]->MemoLines().size() > 1; }, 25000));
  EXPECT_NE(telnet.Frames()[0]->MemoLines()[0].find("failed"), std::string::npos);
}

TEST_F(ClusterTelnet, ButtonCaptionsAreKeptExceptTheFifth) {
  PreparedDir dir;
  {
    RecordingMessages messages;
    DeskApp app(&messages);
    Start(app);
    TTelnetButtonWin& setup = app.TelnetButtonWin();
    WhenModal(&setup, [&] {
      setup.CaptionEdit(4)->setText("HF only");
      setup.CaptionEdit(5)->setText("All HF");
      setup.CommandEdit(4)->setText("set/filter <HF> 14");
      setup.findChild<QPushButton*>("bSave")->click();
    });
    app.TelnetWin().b1Click();
    EXPECT_EQ(app.TelnetWin().bT[3]->text().toStdString(), "HF only");
    EXPECT_EQ(app.TelnetWin().bT[4]->text().toStdString(), "All HF");

    // Cancel keeps what was there before.
    WhenModal(&setup, [&] {
      setup.CaptionEdit(1)->setText("typed");
      setup.findChild<QPushButton*>("bCancel")->click();
    });
    app.TelnetWin().b1Click();
    EXPECT_EQ(setup.CaptionEdit(1)->text().toStdString(), "SH/DX");
    EXPECT_EQ(app.TelnetWin().bT[0]->text().toStdString(), "SH/DX");
  }
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  EXPECT_EQ(app.TelnetWin().bT[3]->text().toStdString(), "HF only");
  EXPECT_EQ(app.TelnetWin().bT[4]->text().toStdString(), "No filter HF");
  EXPECT_EQ(app.TelnetButtonWin().CommandEdit(4)->text().toStdString(), "set/filter <HF>");
}

// Every button caption shows whole ("No filter VHF" was cut): in one row
// where the window is wide enough, in more where it is not.
TEST_F(ClusterTelnet, ButtonCaptionsAreShownWhole) {
  PreparedDir dir;
  IniFile ini(dir.File("quorva.ini"));
  TTelnetButtonWin setup(ini);
  TTelnetWin win(ini, setup);
  win.UpdateButtonCaptions();
  ASSERT_EQ(win.bT[6]->text(), QStringLiteral("No filter VHF"));
  win.show();
  for (const int width : {win.width(), 900, 420, 200}) {
    SCOPED_TRACE(width);
    win.resize(width, win.height());
    QApplication::processEvents();
    std::set<int> rows;
    for (std::size_t i = 0; i < win.bT.size(); ++i) {
      const QPushButton* b = win.bT[i];
      SCOPED_TRACE(b->text().toStdString());
      EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')) + 8);
      EXPECT_TRUE(win.pnl1->rect().contains(b->geometry()));
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(b->geometry().intersects(win.bT[j]->geometry()));
      rows.insert(b->y());
    }
    if (width >= 900) {
      EXPECT_EQ(rows.size(), 1u);
    }
    // The memo keeps its room above the buttons.
    EXPECT_LE(win.pcClusters->geometry().bottom(), win.pnl1->geometry().top());
  }
}

TEST_F(ClusterTelnet, ClusterWindowShowsTakesAndLocksSpots) {
  PreparedDir dir;
  ScriptedServer team;
  dir.Write("quorva.ini", team.MainIni());
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TClusterWin& cluster = app.ClusterWin();
  TMainForm& form = app.MainForm();
  EXPECT_TRUE(cluster.isVisible());

  // The contest's bands have their tabs.
  std::vector<std::string> tabs;
  for (int i = 0; i < cluster.BandPages->count(); ++i)
    if (cluster.BandPages->isTabVisible(i)) tabs.push_back(cluster.BandPages->tabText(i).toStdString());
  EXPECT_EQ(tabs, (std::vector<std::string>{"  All  ", "160m", "80m", "40m", "20m", "15m", "10m"}));

  // A spot from another station of the team, and the station's own ones.
  app.MainForm().Action("Networkmode1")->trigger();
  app.MainForm().Action("Connecttoserver1")->trigger();
  ASSERT_TRUE(team.WaitPeer());
  ASSERT_TRUE(WaitFor([&] { return app.Team().Connected(); }, 5000));
  TNetMessage s;
  s.SetCmd("S");
  s.SetNote(DxDe("UA9CDE", 14012.5, "RA3ABC", NowHhMm()));
  team.Send(s);
  ASSERT_TRUE(WaitFor([&] { return cluster.ShownSpots().size() == 1; }, 5000));
  cluster.AddSpot(FormatSpotLine("JA1ABC", NowHhMm(), "W1AW", 7025000.0), true);
  cluster.AddSpot(FormatSpotLine(kCQMarkerCall, NowHhMm(), "CQ", 14030000.0), true);
  EXPECT_EQ(ShownCalls(cluster), (std::vector<std::string>{"JA1ABC", "UA9CDE", std::string(kCQMarkerCall)}));
  // The own spot went to the team, the marker did not.
  ASSERT_TRUE(team.WaitReceived(2));
  std::size_t spotsSent = 0;
  for (const TNetMessage& m : team.received) spotsSent += m.Cmd() == "S";
  EXPECT_EQ(spotsSent, 1u);

  // A fresh spot is drawn in the hot colour, the frequency as kHz.
  const QModelIndex call = cluster.DBGridEh1->model()->index(0, 2);
  EXPECT_EQ(cluster.DBGridEh1->model()->index(0, 0).data().toString().toStdString(), "  7025.0");
  EXPECT_EQ(call.data(Qt::ForegroundRole).value<QColor>(), ToQColor(app.Session().Options.ColorSettings[2]));

  // The "20m" page.
  cluster.SelectPage("20m");
  EXPECT_EQ(cluster.ActivePage(), "20m");
  EXPECT_EQ(ShownCalls(cluster), (std::vector<std::string>{"UA9CDE", std::string(kCQMarkerCall)}));

  // Lock from the popup menu.
  cluster.DBGridEh1->setCurrentIndex(cluster.DBGridEh1->model()->index(0, 2));
  EXPECT_FALSE(cluster.mntmLock->isChecked());
  cluster.mntmLock->trigger();
  EXPECT_TRUE(app.Session().Spots.FindCall("UA9CDE")->Spot.lock);
  EXPECT_TRUE(cluster.mntmLock->isChecked());

  // Enter takes the spot: without rig control the band box follows and the call goes in.
  TNewQSOWin& entry = app.NewQSOWin();
  QTest::keyClick(cluster.DBGridEh1, Qt::Key_Return);
  EXPECT_EQ(entry.State().Band(), "20m");
  EXPECT_EQ(entry.eCall()->text().toStdString(), "UA9CDE");

  // The marker row changes the band but leaves the call field empty.
  cluster.SelectPage("  All  ");
  cluster.DBGridEh1->setCurrentIndex(cluster.DBGridEh1->model()->index(0, 2));  // JA1ABC, 40 m
  cluster.lbSpotsDblClick();
  EXPECT_EQ(entry.State().Band(), "40m");
  ASSERT_TRUE(cluster.StepSpot(true));
  ASSERT_TRUE(cluster.StepSpot(true));
  ASSERT_EQ(cluster.CurrentSpot()->Spot.dx, kCQMarkerCall);
  cluster.lbSpotsDblClick();
  EXPECT_EQ(entry.State().Band(), "20m");
  EXPECT_TRUE(entry.eCall()->text().isEmpty());
  EXPECT_FALSE(cluster.StepSpot(true));
  // The Enter of the numeric pad takes the spot as well.
  cluster.DBGridEh1->setCurrentIndex(cluster.DBGridEh1->model()->index(0, 2));  // JA1ABC, 40 m
  QTest::keyClick(cluster.DBGridEh1, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(entry.State().Band(), "40m");
  EXPECT_EQ(entry.eCall()->text().toStdString(), "JA1ABC");

  // "7 - Cluster" hides and shows the window; closing it raises the button.
  QAction* button = form.Action("sbCluster");
  button->trigger();
  EXPECT_FALSE(cluster.isVisible());
  button->trigger();
  EXPECT_TRUE(cluster.isVisible());
  cluster.close();
  EXPECT_FALSE(button->isChecked());
  EXPECT_TRUE(messages.Errors.empty());
}

// With the program's own telnet client the cluster list docks under the
// main bar, which grows by it; "7 - Cluster" and the dock's close button
// work as on the window; switched off, the list is its own window again,
// where it was. The next start docks it again at the height left.
TEST_F(ClusterTelnet, WithTheInternalTelnetClientTheClusterListDocksUnderTheBar) {
  PreparedDir dir;
  int docked = 0;
  {
    RecordingMessages messages;
    DeskApp app(&messages);
    Start(app);
    TMainForm& form = app.MainForm();
    TClusterWin& cluster = app.ClusterWin();
    QAction* button = form.Action("sbCluster");
    if (!button->isChecked()) button->trigger();
    ASSERT_TRUE(cluster.isWindow());
    ASSERT_TRUE(cluster.isVisible());
    cluster.move(310, 240);
    const QPoint own = cluster.pos();
    const int bar = form.height();
    ASSERT_EQ(bar, form.MainHeight);

    auto* internal = app.PropertiesWin().findChild<QCheckBox*>(QStringLiteral("cbInternalTelnet"));
    ASSERT_NE(internal, nullptr);
    internal->setChecked(true);
    app.PropertiesWin().bOKClick();
    QDockWidget* dock = form.ClusterDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->widget(), &cluster);
    EXPECT_EQ(cluster.window(), &form);
    EXPECT_EQ(form.dockWidgetArea(dock), Qt::TopDockWidgetArea);
    EXPECT_TRUE(WaitFor([&] { return cluster.isVisible() && form.height() > bar + 100; }));
    EXPECT_GE(cluster.DBGridEh1->height(), 100);

    button->trigger();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_TRUE(WaitFor([&] { return form.height() == bar; }));
    button->trigger();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(WaitFor([&] { return form.height() > bar + 100; }));
    dock->close();
    EXPECT_FALSE(button->isChecked());
    button->trigger();
    ASSERT_TRUE(WaitFor([&] { return dock->isVisible() && form.height() > bar + 100; }));

    internal->setChecked(false);
    app.PropertiesWin().bOKClick();
    EXPECT_TRUE(cluster.isWindow());
    EXPECT_TRUE(cluster.isVisible());
    EXPECT_EQ(cluster.pos(), own);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_TRUE(WaitFor([&] { return form.height() == bar; }));

    internal->setChecked(true);
    app.PropertiesWin().bOKClick();
    ASSERT_TRUE(WaitFor([&] { return form.height() > bar + 100; }));
    form.resize(form.width(), form.height() + 40);  // the operator pulls the bar's edge down
    ASSERT_TRUE(WaitFor([&] { return form.height() > bar + 140; }));
    docked = form.height();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(messages.Errors.empty());
  }
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  EXPECT_FALSE(app.ClusterWin().isWindow());
  EXPECT_TRUE(WaitFor([&] { return app.MainForm().height() == docked; }));
}

// Alt+C clears the entry windows from every window, but not from one that
// names Alt+C for a button of its own: in the telnet window it connects, and
// the keyboard is then in "Send command" for the login.
TEST_F(ClusterTelnet, AltCInTheTelnetWindowConnects) {
  PreparedDir dir;
  ScriptedNode node;
  node.SetAsTheNodeOf(dir);
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TNewQSOWin& entry = app.NewQSOWin();
  entry.eCall()->setText(QStringLiteral("K1ABC"));
  TTelnetWin& telnet = app.TelnetWin();
  ASSERT_EQ(telnet.Frames().size(), 1u);
  TTelnetFrame& frame = *telnet.Frames()[0];
  telnet.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&telnet));
  frame.Memo1->setFocus();
  QTest::keyClick(frame.Memo1, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(node.WaitPeer()) << "Alt+C did not connect";
  EXPECT_TRUE(WaitFor([&] { return frame.edtSendCommand->hasFocus(); }, 3000))
      << "the keyboard is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
  QTest::keyClicks(QApplication::focusWidget(), "DL1ABC");
  EXPECT_EQ(frame.edtSendCommand->text(), "DL1ABC");
  EXPECT_EQ(entry.eCall()->text(), "K1ABC");
}

TEST_F(ClusterTelnet, TakingASpotWithRigControlTunesRigOne) {
  PreparedDir dir;
  dir.Write("default.ini", "[General]\r\nContest=13\r\n");  // IARU HF: CW and SSB
  RecordingMessages messages;
  DeskApp app(&messages);
  auto owned = std::make_unique<FakeRig>();
  FakeRig& rig = *owned;
  app.Devices().Rigs[0] = std::move(owned);
  Start(app);
  ASSERT_EQ(app.Session().Contest.CurrentContest->Modes, (std::vector<std::string>{"CW", "SSB"}));
  app.MainForm().Action("UseKelvado")->setChecked(true);
  rig.Connect(nullptr);
  rig.freq = 14200000;
  rig.mode = kRigModeSSBU;

  TClusterWin& cluster = app.ClusterWin();
  cluster.AddSpot(FormatSpotLine("JA1ABC", NowHhMm(), "W1AW", 7012000.0), false);
  cluster.AddSpot(FormatSpotLine("UA9CDE", NowHhMm(), "W1AW", 14195000.0), false);
  ASSERT_EQ(ShownCalls(cluster), (std::vector<std::string>{"JA1ABC", "UA9CDE"}));
  cluster.DBGridEh1->setCurrentIndex(cluster.DBGridEh1->model()->index(0, 2));
  // A repeating CQ must not go out over the station taken.
  app.Session().Options.Properties.AutoCQ = true;
  app.NewQSOWin().StartAutoCQ();
  ASSERT_TRUE(app.NewQSOWin().SendTimers().AutoCQRunning());
  rig.commands.clear();
  cluster.lbSpotsDblClick();
  EXPECT_FALSE(app.NewQSOWin().SendTimers().AutoCQRunning());
  // The rig's type names an FT- radio: CW is set as reverse CW below 10 MHz.
  EXPECT_EQ(rig.commands, (std::vector<FakeRig::Command>{{"freq", 7012000}, {"freqA", 7012000}, {"mode", kRigModeCWL}}));
  EXPECT_EQ(app.MainForm().SavedFreq, 14200000);
  EXPECT_EQ(app.MainForm().SavedMode, kRigModeSSBU);
  EXPECT_EQ(app.NewQSOWin().eCall()->text().toStdString(), "JA1ABC");

  // "Go to next freq spot" steps the list and takes the spot.
  rig.commands.clear();
  app.MainForm().Action("Gotonextfreqspot1")->trigger();
  ASSERT_TRUE(cluster.CurrentSpot());
  EXPECT_EQ(cluster.CurrentSpot()->Spot.dx, "UA9CDE");
  EXPECT_EQ(rig.commands, (std::vector<FakeRig::Command>{{"freq", 14195000}, {"freqA", 14195000}, {"mode", kRigModeSSBU}}));
  EXPECT_EQ(app.NewQSOWin().eCall()->text().toStdString(), "UA9CDE");

  // A CQ played with "Display last CQ frequency" on marks the rig's frequency,
  // once: a second CQ there adds nothing.
  app.Session().Options.Properties.MarkCQFreq = true;
  rig.freq = 14010000;
  app.NewQSOWin().Model().MarkCQFreq();
  app.NewQSOWin().Model().MarkCQFreq();
  const auto marker = app.Session().Spots.FindCall(kCQMarkerCall);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->Spot.freq, 14010000);
  EXPECT_EQ(app.Session().Spots.Size(), 3u);
}

// A band-map program that is there and records what it is told.
class RecordingBandMap final : public BandMap {
 public:
  bool Available() const override { return true; }
  bool Connect(std::string*) override { return true; }
  void Disconnect() override {}
  bool IsRunning(std::string*) override { return true; }
  bool Show(bool visible, std::string*) override {
    shown.push_back(visible);
    return true;
  }
  bool SetOptionA(int32_t, std::string*) override { return true; }
  bool SetOptionB(int32_t, std::string*) override { return true; }
  bool SetActiveRadio(int32_t, std::string*) override { return true; }
  int32_t ActiveRadio() const override { return 1; }
  bool AddSpot(const std::string& call, int32_t hz, const std::string& spotter, std::string*) override {
    spots.push_back(call + " " + std::to_string(hz) + " " + spotter);
    return true;
  }
  bool GoToSpot(bool, std::string*) override { return true; }
  bool Refresh(std::string*) override { return true; }

  std::vector<bool> shown;
  std::vector<std::string> spots;
};

TEST_F(ClusterTelnet, BandMapAsksTheStatusOfItsSpotsAndTakesThem) {
  PreparedDir dir;
  dir.Write("default.ini", "[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=28\r\neCQ=14\r\neCont=EU\r\n");
  RecordingMessages messages;
  DeskApp app(&messages);
  auto owned = std::make_unique<RecordingBandMap>();
  RecordingBandMap& map = *owned;
  app.Devices().BandMapProgram = std::move(owned);
  Start(app);
  TNewQSOWin& entry = app.NewQSOWin();
  const auto& bands = entry.State().Bands;
  entry.cbBandChange(int(std::find(bands.begin(), bands.end(), "20m") - bands.begin()));
  ASSERT_EQ(entry.State().Band(), "20m");

  BandMapSpot spot{"JA1ABC", 4, 0, -1};  // 20m CW
  ASSERT_TRUE(map.OnGetSpotStatus);
  map.OnGetSpotStatus(spot);
  EXPECT_EQ(spot.Status, 1);  // zone and country not worked yet
  QTest::keyClicks(entry.eCall(), "JA1ABC");
  QTest::keyClick(entry.eCall(), Qt::Key_Return);
  QTest::keyClick(entry.eRcvd(), Qt::Key_Return);
  ASSERT_EQ(app.Session().LogQSOs.size(), 1u);
  map.OnGetSpotStatus(spot);
  EXPECT_EQ(spot.Status, 2);  // worked: a dupe
  BandMapSpot other{"JA2XYZ", 4, 0, -1};
  map.OnGetSpotStatus(other);
  EXPECT_EQ(other.Status, 0);
  other.BandIndex = 2;  // 40m: the zone and country are new there
  map.OnGetSpotStatus(other);
  EXPECT_EQ(other.Status, 1);

  // A spot chosen on the band map goes into the call field; a repeating CQ
  // ends there.
  app.Session().Options.Properties.AutoCQ = true;
  entry.StartAutoCQ();
  map.OnSpotSelected(other, 0);
  EXPECT_EQ(entry.eCall()->text().toStdString(), "JA2XYZ");
  EXPECT_FALSE(entry.SendTimers().AutoCQRunning());

  // Stored spots reach the band map while "Use BandMaster" is checked.
  app.Switches().UseBandMaster = true;
  app.ClusterWin().AddSpot(DxDe("UA9CDE", 14012.5, "RA3ABC", NowHhMm()), false);
  EXPECT_EQ(map.spots, std::vector<std::string>{"UA9CDE 14012500 RA3ABC"});

  // The band map closes itself: its button rises and hides it.
  QAction* button = app.MainForm().Action("sbBandmap");
  button->setChecked(true);
  map.OnExitRequest();
  EXPECT_FALSE(button->isChecked());
  ASSERT_FALSE(map.shown.empty());
  EXPECT_FALSE(map.shown.back());
}

TEST_F(ClusterTelnet, InTwoRadioModeASpotGoesToTheRadioThatIsNotCallingCQ) {
  PreparedDir dir;
  dir.Write("default.ini", "[General]\r\nContest=13\r\n");  // IARU HF: CW and SSB
  RecordingMessages messages;
  DeskApp app(&messages);
  std::array<FakeRig*, 2> rigs{};
  for (std::size_t i = 0; i < 2; ++i) {
    auto owned = std::make_unique<FakeRig>();
    rigs[i] = owned.get();
    app.Devices().Rigs[i] = std::move(owned);
  }
  Start(app);
  app.MainForm().Action("SO2Rmode1")->trigger();
  ASSERT_TRUE(app.MainForm().SO2RMode());
  app.MainForm().Action("UseKelvado")->setChecked(true);
  for (FakeRig* r : rigs) r->Connect(nullptr);
  TwoRadioModel& model = app.NewQSO2RWin().Model();
  if (model.State().Cur().Bands.empty()) app.NewQSO2RWin().FormActivate();  // its lists come with its activation
  ASSERT_FALSE(model.State().Cur().Bands.empty());
  if (!model.State().Radio(2).SPTag) model.ToggleRunSP(2);  // radio 1 calls CQ, radio 2 searches
  ASSERT_FALSE(model.State().Radio(1).SPTag);

  TClusterWin& cluster = app.ClusterWin();
  cluster.AddSpot(FormatSpotLine("JA1ABC", NowHhMm(), "W1AW", 7012000.0), false);
  ASSERT_EQ(ShownCalls(cluster), std::vector<std::string>{"JA1ABC"});
  for (FakeRig* r : rigs) r->commands.clear();
  cluster.lbSpotsDblClick();
  EXPECT_TRUE(rigs[0]->commands.empty());
  EXPECT_EQ(rigs[1]->commands,
            (std::vector<FakeRig::Command>{{"freq", 7012000}, {"freqA", 7012000}, {"mode", kRigModeCWL}}));
  EXPECT_EQ(model.State().Radio(2).Call, "JA1ABC");
  EXPECT_EQ(model.State().Radio(1).Call, "");
}

}  // namespace
