// quorvadesk keying CW through the real cwdaemon (keying nothing): the CW
// terminal's text, its speed keys and Esc reach it; the entry window's Esc
// stops it, the Insert macro behind a typed-ahead call too; the station's CW
// messages are keyed by the macro keys and automatic sending; a cwdaemon that
// does not answer and a program with no CW sender are told in the status line
// and the terminal, without a box and without anything waiting.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cwdaemon_process.h"
#include "desk_fixture.h"
#include "engine/contest_names.h"
#include "fake_keyer_messages.h"
#include "platform/cw_messages/cw_messages.h"
#include "platform/keyer/keyer_exchange_file.h"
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
  template <typename T>
  static T* Child(QWidget& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
  }
  static QString Panel0(QWidget& w) {
    auto* l = w.findChild<QLabel*>(QStringLiteral("Panel0"));
    return l ? l->text() : QStringLiteral("<no panel>");
  }

  // The program on CQ WW CW (station DL1ABC, zone 14) keying through
  // cwdaemon at 50 WPM; what it reports keyed collects in keyed_, the keyer
  // messages in keyer_.
  void StartCwStation() {
    ASSERT_TRUE(cwdaemon_.Start());
    UseCwdaemon(cwdaemon_.Port(), 50);
    dir_->Write("default.ini", "[General]\r\nContest=" + std::to_string(ContestIndexOf(kCqWwDxCw)) +
                                   "\r\n[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neCQ=14\r\neCont=EU\r\n");
    app_ = std::make_unique<DeskApp>(&messages_);
    auto recording = std::make_unique<RecordingKeyerMessages>();
    keyer_ = recording.get();
    app_->SetKeyerMessages(std::move(recording));
    Start(*app_);
    CwdaemonCharBuffer* sender = Sender(*app_);
    ASSERT_NE(sender, nullptr);
    sender->OnKeyed = [this](const std::string& text) { keyed_ += text; };
  }

  std::optional<PreparedDir> dir_;
  RecordingMessages messages_;
  Cwdaemon cwdaemon_;
  std::unique_ptr<DeskApp> app_;
  RecordingKeyerMessages* keyer_ = nullptr;
  std::string keyed_;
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

TEST_F(DeskCwSender, TheStationsMessagesAreKeyedByTheMacroKeysAndAutomaticSending) {
  ASSERT_NO_FATAL_FAILURE(StartCwStation());
  DeskApp& app = *app_;
  // cwdaemon switched on: the messages are there for the operator to edit.
  EXPECT_TRUE(dir_->Exists(kCwMessagesFileName));
  EXPECT_EQ(Child<QLabel>(app.NewQSOWin(), "Panel1")->text(), "50 WPM");

  AutoSendSettings& esm = app.Session().ESM;
  esm.ESMEnabled = true;
  esm.MacroCQ = 1;
  esm.MacroAnswer = 2;
  esm.MacroCFM = 3;
  esm.EnterMovesToRcvd = true;
  esm.EnterSavesQSO = true;
  TNewQSOWin& entry = app.NewQSOWin();
  ASSERT_EQ(entry.State().Mode(), "CW");
  const std::string exchange =
      CutForm(entry.eSent()->text().toStdString(), app.Session().Options.Properties.CWDigitSubst);
  ASSERT_FALSE(exchange.empty());

  // F1 (CQ) from the main window's macro keys.
  app.MainForm().findChild<QAction*>("F1")->trigger();
  const std::string cq = "CQ TEST DL1ABC DL1ABC TEST ";
  EXPECT_TRUE(WaitFor([&] { return keyed_ == cq; }, 10000)) << keyed_;

  // A contact with automatic sending: Enter on the call answers, Enter on the
  // exchange confirms and saves; the call is the one typed at that moment.
  entry.activateWindow();
  entry.eCall()->setFocus();
  QTest::keyClicks(entry.eCall(), "ok1rf");
  QTest::keyClick(entry.eCall(), Qt::Key_Return);
  const std::string answer = "OK1RF 5NN " + exchange + " ";
  EXPECT_TRUE(WaitFor([&] { return keyed_ == cq + answer; }, 10000)) << keyed_;
  QTest::keyClicks(entry.eRcvd(), "15");
  QTest::keyClick(entry.eRcvd(), Qt::Key_Return);
  const std::string all = cq + answer + "TU DL1ABC ";
  EXPECT_TRUE(WaitFor([&] { return keyed_ == all; }, 10000)) << keyed_;
  ASSERT_EQ(app.Session().LogQSOs.size(), 1u);
  EXPECT_EQ(app.Session().LogQSOs[0].Call, "OK1RF");
  EXPECT_TRUE(WaitFor([&] { return cwdaemon_.QueuedCharacters() == all; }, 3000)) << cwdaemon_.QueuedCharacters();
  // The keyer programs still hear every macro.
  const uint16_t cw = app.Devices().MessageIds.CWMsgId;
  using M = RecordingKeyerMessages::Message;
  std::vector<M> macros;
  for (const M& m : keyer_->sent)
    if (m.msg == cw && m.wParam >= 1 && m.wParam <= 36) macros.push_back(m);
  EXPECT_EQ(macros, (std::vector<M>{{cw, 1, 0}, {cw, 2, 0}, {cw, 3, 0}}));

  // The CW terminal's F3 ("~[m3]") keys message 3 once: the main window's
  // macro key does not fire behind it.
  keyed_.clear();
  TCWTerminalForm& terminal = app.CWTerminalForm();
  WhenModal(&terminal, [&] {
    QTest::keyClick(terminal.eSendText, Qt::Key_F3);
    WaitFor([&] { return terminal.eSendText->text().isEmpty(); }, 3000);
    QTest::qWait(50);
    terminal.Button1->click();
  });
  app.MainForm().Action(QStringLiteral("CWterminal1"))->trigger();
  EXPECT_TRUE(WaitFor([&] { return keyed_ == "TU DL1ABC "; }, 10000)) << keyed_;
  QTest::qWait(500);
  EXPECT_EQ(keyed_, "TU DL1ABC ");
  EXPECT_TRUE(messages_.Errors.empty());
  EXPECT_TRUE(app.MainForm().close());
}

TEST_F(DeskCwSender, EscDuringTheTypedAheadCallStopsTheInsertMacro) {
  ASSERT_NO_FATAL_FAILURE(StartCwStation());
  DeskApp& app = *app_;
  AutoSendSettings& esm = app.Session().ESM;
  esm.InsSendsCall = true;
  esm.MacroIns = 13;
  TNewQSOWin& entry = app.NewQSOWin();
  const std::string exchange =
      CutForm(entry.eSent()->text().toStdString(), app.Session().Options.Properties.CWDigitSubst);
  const uint16_t cw = app.Devices().MessageIds.CWMsgId;
  auto insertSent = [&] {
    return std::count(keyer_->sent.begin(), keyer_->sent.end(), RecordingKeyerMessages::Message{cw, 13, 0});
  };
  entry.activateWindow();
  entry.eCall()->setFocus();

  // Without Esc the Insert macro follows the call a second after the last letter.
  QTest::keyClicks(entry.eCall(), "k1ar");
  QTest::keyClick(entry.eCall(), Qt::Key_Insert);
  EXPECT_TRUE(WaitFor([&] { return keyed_ == "K1AR 5NN " + exchange + " "; }, 10000)) << keyed_;
  EXPECT_EQ(insertSent(), 1);

  // Esc while the call is being typed ahead: neither keyed nor sent later.
  keyed_.clear();
  entry.ClearButtonClick();
  entry.eCall()->setFocus();
  QTest::keyClicks(entry.eCall(), "w1aw");
  QTest::keyClick(entry.eCall(), Qt::Key_Insert);
  QTest::keyClick(entry.eCall(), Qt::Key_Escape);
  QTest::qWait(1800);
  EXPECT_EQ(insertSent(), 1);
  EXPECT_EQ(keyed_.find("5NN"), std::string::npos) << keyed_;
  EXPECT_EQ(entry.State().CallColor, CallColour::Window);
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
