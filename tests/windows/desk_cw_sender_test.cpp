// quorvadesk keying CW through the real cwdaemon (keying nothing): the CW
// terminal's text, its speed keys and Esc reach it; the entry window's Esc
// stops it; a cwdaemon that does not answer and a program with no CW sender
// are told in the status line and the terminal, without a box and without
// anything waiting.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cwdaemon_process.h"
#include "desk_fixture.h"
#include "platform/cw_buffer/cwdaemon_buffer.h"
#include "windows/cw_terminal_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_2r_win.h"
#include "windows/new_qso_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

class DeskCwSender : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    if (IsSkipped()) return;
    dir_.emplace();
    dir_->Write("default.ini", "[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\n");
  }
  // The options of an operator who switched cwdaemon on.
  void UseCwdaemon(int port, int wpm) {
    dir_->Write("quorva.ini", "[PropertiesWin]\r\ncbUseCwdaemon=1\r\neCwdaemonHost=localhost\r\neCwdaemonPort=" +
                                  std::to_string(port) + "\r\neCwSpeed=" + std::to_string(wpm) + "\r\n");
  }
  static CwdaemonCharBuffer* Sender(DeskApp& app) {
    return dynamic_cast<CwdaemonCharBuffer*>(app.Devices().KeyerBuffer.get());
  }
  static QString Panel0(QWidget& w) {
    auto* l = w.findChild<QLabel*>(QStringLiteral("Panel0"));
    return l ? l->text() : QStringLiteral("<no panel>");
  }

  std::optional<PreparedDir> dir_;
  RecordingMessages messages_;
};

TEST_F(DeskCwSender, TheTerminalKeysThroughCwdaemonAndItsKeysReachIt) {
  Cwdaemon cwdaemon;
  ASSERT_TRUE(cwdaemon.Start());
  UseCwdaemon(cwdaemon.Port(), 50);
  DeskApp app(&messages_);
  Start(app);
  CwdaemonCharBuffer* sender = Sender(app);
  ASSERT_NE(sender, nullptr);
  std::string keyed;
  sender->OnKeyed = [&](const std::string& text) { keyed += text; };

  TCWTerminalForm& terminal = app.CWTerminalForm();
  bool emptied = false;
  WhenModal(&terminal, [&] {
    QTest::keyClicks(terminal.eSendText, "cq test de dl1abc");
    // The terminal's own timer sends a character every 10 ms.
    emptied = WaitFor([&] { return terminal.eSendText->text().isEmpty(); }, 5000);
    QTest::keyClick(terminal.eSendText, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(terminal.eSendText, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(terminal.eSendText, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    terminal.Button1->click();
  });
  app.MainForm().Action(QStringLiteral("CWterminal1"))->trigger();
  EXPECT_TRUE(emptied);
  EXPECT_TRUE(WaitFor([&] { return keyed == "CQ TEST DE DL1ABC"; }, 20000)) << keyed;
  EXPECT_EQ(cwdaemon.QueuedCharacters(), "CQ TEST DE DL1ABC");
  EXPECT_EQ(sender->Wpm(), 48);
  EXPECT_NE(cwdaemon.Log().find("\"48\""), std::string::npos) << "the speed never reached cwdaemon";

  // The entry window's speed keys, and its Esc stops what is still queued.
  TNewQSOWin& entry = app.NewQSOWin();
  entry.activateWindow();
  entry.eCall()->setFocus();
  QTest::keyClick(entry.eCall(), Qt::Key_PageUp);
  QTest::keyClick(entry.eCall(), Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(sender->Wpm(), 52);
  sender->SetSpeed(10);
  keyed.clear();
  for (char c : std::string("PARIS PARIS PARIS")) sender->PutSymToTxBuffer(static_cast<uint8_t>(c));
  QTest::qWait(300);
  QTest::keyClick(entry.eCall(), Qt::Key_Escape);
  sender->PutSymToTxBuffer('E');
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(WaitFor([&] { return keyed == "E"; }, 8000)) << keyed;
  EXPECT_LT(t.elapsed(), 3000);
  EXPECT_TRUE(Panel0(entry).isEmpty());
  EXPECT_TRUE(messages_.Errors.empty());
  EXPECT_TRUE(app.MainForm().close());
}

TEST_F(DeskCwSender, ACwdaemonThatDoesNotAnswerIsToldOnceAndBlocksNothing) {
  UseCwdaemon(FreeUdpPort(), 30);  // nobody listens there
  DeskApp app(&messages_);
  Start(app);
  ASSERT_NE(Sender(app), nullptr);
  TNewQSOWin& entry = app.NewQSOWin();
  EXPECT_TRUE(WaitFor([&] { return Panel0(entry).contains("does not answer"); }, 5000)) << Panel0(entry).toStdString();
  EXPECT_TRUE(Panel0(app.NewQSO2RWin()).contains("does not answer"));

  TCWTerminalForm& terminal = app.CWTerminalForm();
  bool emptied = false;
  QString shown;
  WhenModal(&terminal, [&] {
    shown = terminal.lStatus->isVisible() ? terminal.lStatus->text() : QString();
    QTest::keyClicks(terminal.eSendText, "cq cq cq test");
    emptied = WaitFor([&] { return terminal.eSendText->text().isEmpty(); }, 3000);
    QTest::keyClick(terminal.eSendText, Qt::Key_Escape);
  });
  app.MainForm().Action(QStringLiteral("CWterminal1"))->trigger();
  EXPECT_TRUE(shown.contains("does not answer")) << shown.toStdString();
  EXPECT_TRUE(emptied) << "the terminal waited for cwdaemon";
  EXPECT_TRUE(messages_.Errors.empty());  // a status line, not a box on every key
  EXPECT_TRUE(app.MainForm().close());
}

TEST_F(DeskCwSender, WithNoCwSenderTheKeysThatWouldSendCwSaySo) {
  DeskApp app(&messages_);
  Start(app);
  EXPECT_EQ(Sender(app), nullptr);
  TNewQSOWin& entry = app.NewQSOWin();
  EXPECT_TRUE(Panel0(entry).isEmpty());

  // Insert types the call ahead into the CW buffer.
  app.Session().ESM.InsSendsCall = true;
  entry.activateWindow();
  entry.eCall()->setFocus();
  QTest::keyClicks(entry.eCall(), "DL2XYZ");
  QTest::keyClick(entry.eCall(), Qt::Key_Insert);
  EXPECT_EQ(Panel0(entry).toStdString(), NullKeyerCharBuffer::kNoSender);

  TCWTerminalForm& terminal = app.CWTerminalForm();
  QString shown;
  WhenModal(&terminal, [&] {
    shown = terminal.lStatus->isVisible() ? terminal.lStatus->text() : QString();
    terminal.Button1->click();
  });
  app.MainForm().Action(QStringLiteral("CWterminal1"))->trigger();
  EXPECT_EQ(shown.toStdString(), NullKeyerCharBuffer::kNoSender);
  EXPECT_TRUE(messages_.Errors.empty());
  EXPECT_TRUE(app.MainForm().close());
}

}  // namespace
