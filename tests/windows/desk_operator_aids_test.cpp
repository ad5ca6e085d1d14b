// The CW terminal, the DX information and the wait window inside quorvadesk.
#include <gtest/gtest.h>

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "desk_fixture.h"
#include "fake_keyer_messages.h"
#include "windows/cw_terminal_win.h"
#include "windows/desk_app.h"
#include "windows/dx_info_win.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"
#include "windows/telnet_win.h"
#include "windows/wait_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// SetUp returns early when DeskTest skipped the test; dir_ is optional so the folder is created
// only when the test really runs.
class DeskOperatorAids : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    if (IsSkipped()) return;
    dir_.emplace();
    // The station's call, zones and coordinates give the DX window a home point from which it can
    // compute distance and heading.
    dir_->Write("default.ini",
                "[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=28\r\neCQ=14\r\neCont=EU\r\n"
                "eLat=51.00\r\neLong=-10.00\r\n");
  }
  std::optional<PreparedDir> dir_;
  // Shared by both DeskApps of the first test, so its error check covers the restart too.
  RecordingMessages messages_;
};

TEST_F(DeskOperatorAids, TheDXInformationFollowsTheCallAndHasItsButtonAndKey) {
  {
    DeskApp app(&messages_);
    Start(app);
    TDXinfoWin& dx = app.DXinfoWin();
    QAction* button = app.MainForm().Action(QStringLiteral("sbDXinfo"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    // The button's text carries the 0 of its Alt+0 key.
    EXPECT_EQ(button->text(), "0 - DX info");
    EXPECT_FALSE(button->isChecked());  // up on a first start
    EXPECT_FALSE(dx.isVisible());

    TNewQSOWin& entry = app.NewQSOWin();
    entry.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
    entry.eCall()->setFocus();
    // The DX labels follow the call as typed; no Enter is needed before they are filled.
    QTest::keyClicks(entry.eCall(), "K1ABC");
    EXPECT_EQ(dx.CountryLbl->text(), "United States of America");
    EXPECT_EQ(dx.ContLbl->text(), "NA");
    // Only the unit is checked, since the number depends on the coordinates and the country file.
    EXPECT_TRUE(dx.DistanceLbl->text().endsWith(" km")) << dx.DistanceLbl->text().toStdString();
    EXPECT_TRUE(dx.HeadLbl->text().contains(" / "));

    // Alt+0 in the entry window presses the button; Alt+8 stays the telnet window's.
    QTest::keyClick(entry.eCall(), Qt::Key_0, Qt::AltModifier);
    EXPECT_TRUE(dx.isVisible());
    EXPECT_TRUE(button->isChecked());
    // The Alt+0 press must not add a character to the call field.
    EXPECT_EQ(entry.eCall()->text(), "K1ABC");
    // Closing the telnet window first makes Alt+8 visibly show it again and lets the test check
    // that Alt+0 left the DX window alone.
    app.TelnetWin().close();
    ASSERT_FALSE(app.MainForm().Action(QStringLiteral("sbTelnet"))->isChecked());
    entry.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
    entry.eCall()->setFocus();
    QTest::keyClick(entry.eCall(), Qt::Key_8, Qt::AltModifier);
    EXPECT_TRUE(app.TelnetWin().isVisible());
    EXPECT_TRUE(dx.isVisible());
    dx.close();
    EXPECT_FALSE(button->isChecked());
    button->trigger();
    EXPECT_TRUE(dx.isVisible());
    EXPECT_TRUE(messages_.Errors.empty());
    // close() must return true, since only a real close saves the checked button for the next
    // start.
    EXPECT_TRUE(app.MainForm().close());
  }
  // The button's state comes back with the next start.
  DeskApp again(&messages_);
  Start(again);
  EXPECT_TRUE(again.MainForm().Action(QStringLiteral("sbDXinfo"))->isChecked());
  EXPECT_TRUE(again.DXinfoWin().isVisible());
}

TEST_F(DeskOperatorAids, TheDXInformationCanBeSelectedWithTheMouse) {
  DeskApp app(&messages_);
  Start(app);
  TDXinfoWin& dx = app.DXinfoWin();
  TNewQSOWin& entry = app.NewQSOWin();
  entry.eCall()->setFocus();
  QTest::keyClicks(entry.eCall(), "K1ABC");
  QLabel* country = dx.CountryLbl;
  ASSERT_EQ(country->text(), "United States of America");
  // A synthetic enter event at (2,2) in local, window and screen coordinates stands in for the
  // mouse; no cursor moves.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(country, &enter);
  EXPECT_TRUE(country->textInteractionFlags() & Qt::TextSelectableByMouse);
  // Characters 0 to 6 of "United States of America" give "United".
  country->setSelection(0, 6);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(country, &leave);
  // Still there to be copied after the mouse has gone.
  EXPECT_EQ(country->selectedText(), "United");
  // Another call: a plain label again, with the new country.
  QTest::keyClick(entry.eCall(), Qt::Key_Backspace);
  entry.eCall()->clear();
  QTest::keyClicks(entry.eCall(), "DL1AB");
  EXPECT_EQ(country->text(), "Fed. Rep. of Germany");
  EXPECT_EQ(country->textInteractionFlags(), Qt::NoTextInteraction);
  QApplication::sendEvent(country, &enter);
  EXPECT_TRUE(country->textInteractionFlags() & Qt::TextSelectableByMouse);
  QApplication::sendEvent(country, &leave);
  EXPECT_EQ(country->textInteractionFlags(), Qt::NoTextInteraction);
  EXPECT_TRUE(messages_.Errors.empty());
}

TEST_F(DeskOperatorAids, TheCWTerminalTellsTheKeyerProgramsThroughTheWindowMessages) {
  DeskApp app(&messages_);
  // Kept as a raw pointer so its record can be read after the app took it through reset; installed
  // before Start so the app's devices use it from the beginning.
  auto* keyer = new RecordingKeyerMessages;
  app.Devices().KeyerWindowMessages.reset(keyer);
  Start(app);
  QAction* item = app.MainForm().Action(QStringLiteral("CWterminal1"));
  ASSERT_TRUE(item && item->isEnabled());
  TCWTerminalForm& terminal = app.CWTerminalForm();
  // Escape in the send field ends the terminal, letting trigger() return.
  WhenModal(&terminal, [&] { QTest::keyClick(terminal.eSendText, Qt::Key_Escape); });
  item->trigger();
  const uint16_t cw = app.Devices().MessageIds.CWMsgId;
  // Exactly two messages are expected, 111 then 110, both under the CW message id and with 0 as
  // the last value.
  EXPECT_EQ(keyer->sent, (std::vector<RecordingKeyerMessages::Message>{{cw, 111, 0}, {cw, 110, 0}}));
  EXPECT_TRUE(app.MainForm().Action(QStringLiteral("Onlinescore1"))->isEnabled());
  EXPECT_TRUE(app.MainForm().close());
}

TEST_F(DeskOperatorAids, TheWaitWindowStandsWhileTheLogsAreMerged) {
  DeskApp app(&messages_);
  Start(app);
  // Asserted first because calling an empty callback would throw instead of failing the test.
  ASSERT_TRUE(app.Team().OnSyncWaiting);
  app.Team().OnSyncWaiting(true);
  EXPECT_TRUE(app.WaitWin().isVisible());
  EXPECT_EQ(app.WaitWin().Label1->text(), "Sinhronizing with server");
  app.Team().OnSyncWaiting(false);
  EXPECT_FALSE(app.WaitWin().isVisible());
  EXPECT_TRUE(app.MainForm().close());
}

}  // namespace
