// The chat and team-frequency windows inside quorvadesk, fed by a scripted server.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "desk_fixture.h"
#include "engine/ini_file.h"
#include "scripted_server.h"
#include "windows/chat_win.h"
#include "windows/desk_app.h"
#include "windows/freq_map_win.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

class TeamWindows : public DeskTest {
 protected:
  // Network mode on, connected and logged in.
  static void Connect(DeskApp& app, ScriptedServer& server) {
    app.MainForm().Action("Networkmode1")->trigger();
    app.MainForm().Action("Connecttoserver1")->trigger();
    ASSERT_TRUE(server.WaitPeer());
    ASSERT_TRUE(server.WaitReceived(1));
    ASSERT_EQ(server.received[0].Cmd(), "L");
    ASSERT_TRUE(WaitFor([&] { return app.Team().Connected(); }, 5000));
  }
  static void SendText(ScriptedServer& server, const char* cmd, const std::string& text) {
    TNetMessage m;
    m.SetCmd(cmd);
    m.SetNote(text);
    server.Send(m);
  }
  static std::vector<std::string> Rows(const QListWidget& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.count(); ++i) rows.push_back(list.item(i)->text().toStdString());
    return rows;
  }
};

}  // namespace

TEST_F(TeamWindows, ATypedChatLineGoesToTheServerAndReceivedLinesShow) {
  PreparedDir dir;
  ScriptedServer server;
  dir.Write("quorva.ini", server.MainIni());
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  QAction* item = app.MainForm().Action("Chatwindow1");
  ASSERT_TRUE(item);
  EXPECT_FALSE(item->isEnabled());  // nothing to chat about before the first connection
  Connect(app, server);
  EXPECT_TRUE(item->isEnabled());

  // A backslash in the call field makes the rest a chat line.
  TNewQSOWin& w = app.NewQSOWin();
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
  w.eCall()->setFocus();
  QTest::keyClicks(w.eCall(), "\\QRV 20m?");
  QTest::keyClick(w.eCall(), Qt::Key_Return);
  ASSERT_TRUE(server.WaitReceived(2));
  EXPECT_EQ(server.received[1].Cmd(), "M");
  EXPECT_EQ(server.received[1].Note(), "<ContestPC1>:QRV 20m?");
  EXPECT_EQ(w.eCall()->text(), "");

  // The server sends every line to every station, the sender's own included.
  TChatWin& chat = app.ChatWin();
  EXPECT_FALSE(chat.isVisible());
  SendText(server, "M", server.received[1].Note());
  SendText(server, "M", "<Ялта>:да");
  ASSERT_TRUE(WaitFor([&] { return chat.Lines().size() == 2; }, 5000));
  EXPECT_EQ(chat.Lines(), (std::vector<std::string>{"<ContestPC1>:QRV 20m?", "<Ялта>:да"}));

  // The item shows and hides the window; closing the window unchecks the
  // item, and the lines are still there when it comes back.
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(chat.isVisible());
  chat.close();
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(chat.isVisible());
  item->trigger();
  EXPECT_TRUE(chat.isVisible());
  EXPECT_EQ(chat.Lines().size(), 2u);
  item->trigger();
  EXPECT_FALSE(chat.isVisible());

  // A lost connection leaves the chat at hand.
  server.peer->abort();
  ASSERT_TRUE(WaitFor([&] { return !app.Team().Connected(); }, 5000));
  EXPECT_TRUE(item->isEnabled());
  EXPECT_TRUE(messages.AnyErrorMentions("Connection to network server closed!"));
}

TEST_F(TeamWindows, TheFrequencyMapKeepsOneLinePerStation) {
  PreparedDir dir;
  ScriptedServer server;
  dir.Write("quorva.ini", server.MainIni());
  RecordingMessages messages;
  DeskApp app(&messages);
  Start(app);
  QAction* item = app.MainForm().Action("Teamfreqmap1");
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->isEnabled());
  Connect(app, server);

  TFreqMapWin& map = app.FreqMapWin();
  SendText(server, "F", "  14025.000 - PC2");
  SendText(server, "F", "   7012.500 - PC1");
  SendText(server, "F", "   3510.000 - PC10");
  SendText(server, "F", "  14031.000 - PC2");
  SendText(server, "F", "  21000.000 - PC1");  // PC10's line sorts first and stays
  SendText(server, "F", "end");
  ASSERT_TRUE(WaitFor([&] { return map.lbFreqs->count() == 4; }, 5000)) << map.lbFreqs->count();
  EXPECT_EQ(Rows(*map.lbFreqs), (std::vector<std::string>{"   3510.000 - PC10", "  14031.000 - PC2",
                                                          "  21000.000 - PC1", "end"}));
  EXPECT_EQ(app.Session().TeamFreqs.Lines(), (std::vector<std::string>{"   3510.000 - PC10", "  14031.000 - PC2",
                                                                       "  21000.000 - PC1", "end"}));

  item->trigger();
  EXPECT_TRUE(map.isVisible());
  map.close();
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(map.isVisible());
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST_F(TeamWindows, TheChatWindowKeepsItsPlaceInTheContestSettings) {
  PreparedDir dir;
  RecordingMessages messages;
  {
    DeskApp app(&messages);
    Start(app);
    app.ChatWin().resize(333, 222);
    EXPECT_TRUE(app.MainForm().close());
  }
  IniFile ini(dir.File("default.ini"));
  EXPECT_EQ(ini.ReadInteger("ChatWin", "Width", 0), 333);
  EXPECT_EQ(ini.ReadInteger("ChatWin", "Height", 0), 222);
  EXPECT_TRUE(ini.ValueExists("ChatWin", "Left"));
  {
    DeskApp app(&messages);
    Start(app);
    EXPECT_EQ(app.ChatWin().size(), QSize(333, 222));
    // The set-up running again does not undo what the operator did since.
    app.ChatWin().resize(300, 200);
    app.MainForm().FirstActivation = true;
    app.MainForm().FormActivate();
    EXPECT_EQ(app.ChatWin().size(), QSize(300, 200));
  }
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}
