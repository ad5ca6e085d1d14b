// The keyboard goes back to the entry window after the commands and boxes
// that take it away for a moment, so that the next call typed lands there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>

#include "desk_fixture.h"
#include "engine/log_file.h"
#include "windows/auto_send_win.h"
#include "windows/cluster_win.h"
#include "windows/contest_select_win.h"
#include "windows/contest_stat_win.h"
#include "windows/cabrillo_win.h"
#include "windows/desk_app.h"
#include "windows/dialog_keyboard.h"
#include "windows/dx_info_win.h"
#include "windows/main_form.h"
#include "windows/about_win.h"
#include "windows/kelvado_win.h"
#include "windows/network_setup_win.h"
#include "windows/master_dat_win.h"
#include "windows/mults_win.h"
#include "windows/new_qso_win.h"
#include "windows/prev_qso_win.h"
#include "windows/properties_win.h"
#include "windows/qso_list_win.h"
#include "windows/report_preview_win.h"
#include "windows/standard_report_win.h"
#include "windows/station_config_win.h"
#include "windows/telnet_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// A box closing hands the activation to the main bar, as a window manager
// does with the parent of a dialog; the operator's answer is recorded.
class BarTakingMessages : public RecordingMessages {
 public:
  // Null until a test sets it after Start, so the program's own set-up messages leave the
  // activation alone; while null, TakeToBar does nothing.
  QWidget* bar = nullptr;
  // Records the text first, then moves the activation to the bar, so the code under test finds the
  // bar active, as it would after a real message box closed.
  void Error(const std::string& text) override {
    RecordingMessages::Error(text);
    TakeToBar();
  }
  // The answer comes from the front of Answers (false once they run out), and is returned only
  // after the activation has moved to the bar.
  bool Confirm(const std::string& text) override {
    const bool yes = RecordingMessages::Confirm(text);
    TakeToBar();
    return yes;
  }

 private:
  // Waits up to a second for the bar to become active but ignores the result: the tests' own focus
  // checks decide pass or fail.
  void TakeToBar() {
    if (!bar) return;
    bar->activateWindow();
    (void)QTest::qWaitForWindowActive(bar, 1000);
  }
};

// Each test of this fixture shows the whole program through Start, then checks where the keyboard
// lands after an action taken from the main bar.
class DeskFocus : public DeskTest {
 protected:
  // The operator was on the main bar (a menu, a click) before the action.
  static void OnTheBar(DeskApp& app) {
    // A failed assertion here returns only from this helper; the calling test goes on, with the
    // message naming where the keyboard is.
    app.MainForm().activateWindow();
    // The bar itself, not one of the windows it owns.
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &app.MainForm(); }, 3000)) << Focused();
  }
  // Polls for up to 3 seconds, since the focus may move later through the event loop after a
  // dialog closes; returns false on timeout.
  static bool CallFieldHasKeyboard(DeskApp& app) {
    return WaitFor([&] { return QApplication::focusWidget() == app.NewQSOWin().eCall(); }, 3000);
  }
  // Gives "widget in window" by object names, such as "eCall in StationConfigWin", or "none"; used
  // in failure messages and compared as text in the Station test.
  static std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() + " in " + w->window()->objectName().toStdString() : "none";
  }
};

// Each command starts from the bar and must end with the entry window active and its call field
// holding the keyboard.
TEST_F(DeskFocus, MenuCommandsGiveTheKeyboardBackToTheCallField) {
  PreparedDir dir;
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  // Set only after Start, so the first set-up is not disturbed by activation moves.
  messages.bar = &app.MainForm();
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  // The cases run in order on one program, so state carries over: the OmniRig pair switches rig
  // control on and then off again.
  const Case cases[] = {
      {"Config > Contest > Select",
       [&] {
         // The closing action is registered before the command, because the command opens the
         // dialog modally and returns only once it is closed; the timer fires inside that modal
         // loop.
         WhenModal(&app.ContestSelectWin(), [&] { app.ContestSelectWin().Button1Click(); });
         app.MainForm().Contest1Click();
       }},
      {"Config > Station",
       [&] {
         WhenModal(&app.StationConfigWin(), [&] { app.StationConfigWin().accept(); });
         app.MainForm().Station1Click();
       }},
      {"Files > Open contest file",
       [&] {
         // Replacing the chooser keeps a file dialog from opening; it opens second.qdk inside the
         // prepared directory.
         app.MainForm().ChooseLogFile = [&] { return std::optional<std::string>(dir.File("second.qdk")); };
         app.MainForm().Newtest1Click();
       }},
      {"Alt+1 on the main bar", [&] { QTest::keyClick(&app.MainForm(), Qt::Key_1, Qt::AltModifier); }},
      {"Config > SO2R mode off",
       [&] {
         // Triggered twice, with a return to the bar in between, so the mode ends off; the
         // assertion checks that it did.
         app.MainForm().Action(QStringLiteral("SO2Rmode1"))->trigger();
         OnTheBar(app);
         app.MainForm().Action(QStringLiteral("SO2Rmode1"))->trigger();
         ASSERT_FALSE(app.MainForm().SO2RMode());
       }},
      {"Config > Autosend setup, OK",
       [&] {
         WhenModal(&app.AutoSendWin(), [&] { app.AutoSendWin().Button1Click(); });
         app.MainForm().Action(QStringLiteral("Autosendsetup1"))->trigger();
       }},
      {"Config > Properties, OK",
       [&] {
         WhenModal(&app.PropertiesWin(), [&] { app.PropertiesWin().bOKClick(); });
         app.MainForm().Action(QStringLiteral("Properties"))->trigger();
       }},
      {"Config > Use OmniRig on", [&] { app.MainForm().Action(QStringLiteral("UseKelvado"))->trigger(); }},
      {"Config > Use OmniRig off", [&] { app.MainForm().Action(QStringLiteral("UseKelvado"))->trigger(); }},
      {"Statistic > Run/S&P, its preview closed",
       [&] {
         // Rejecting closes the preview so the command can return.
         WhenModal(&app.ReportPreviewWin(), [&] { app.ReportPreviewWin().reject(); });
         app.MainForm().Action(QStringLiteral("mntmRunSP1"))->trigger();
       }},
  };
  // SCOPED_TRACE names the case in any failure reported inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnTheBar(app);
    c.run();
    EXPECT_TRUE(CallFieldHasKeyboard(app)) << Focused();
    EXPECT_TRUE(app.NewQSOWin().isActiveWindow());
  }
  // The message after << is built only when the check fails, so front() is read only when Errors
  // is not empty.
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST_F(DeskFocus, AfterDeletingTheLastContactTheCallFieldHasTheKeyboard) {
  PreparedDir dir;
  TQSOData q;
  q.Call = "K1ABC";
  q.Band = "20m";
  q.Mode = "CW";
  q.QSOId = "1_K1ABC";
  // The record is written before the program starts, so it loads a log holding exactly one
  // contact.
  ASSERT_TRUE(AppendLogRecord(dir.File("default.qdk"), q));
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  messages.bar = &app.MainForm();
  TNewQSOWin& entry = app.NewQSOWin();
  entry.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
  entry.eCall()->setFocus();
  // The single queued answer says yes to the confirmation; afterwards BarTakingMessages has moved
  // the activation to the bar, so the check proves the program brings the keyboard back itself.
  messages.Answers = {true};
  QTest::keyClick(entry.eCall(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(app.Session().LogQSOs.empty());
  EXPECT_TRUE(CallFieldHasKeyboard(app)) << Focused();
}

// For each empty field, a save must fail with exactly one error and leave the keyboard on that
// field, with nothing logged.
TEST_F(DeskFocus, ARefusedSaveLeavesTheKeyboardOnTheRefusedField) {
  PreparedDir dir;
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  messages.bar = &app.MainForm();
  TNewQSOWin& entry = app.NewQSOWin();
  struct Case {
    const char* error;
    std::function<void()> empty;
    QWidget* field;
  };
  // Passing -1 to the change handler empties the field.
  const Case cases[] = {
      {"Band field is empty!", [&] { entry.cbBandChange(-1); }, entry.cbBand()},
      {"Mode field is empty!", [&] { entry.cbModeChange(-1); }, entry.cbMode()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    entry.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
    entry.eCall()->setFocus();
    QTest::keyClicks(entry.eCall(), "K1ABC");
    c.empty();
    messages.Errors.clear();
    // Sent to whatever holds the keyboard at that moment, which is the call field after typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(messages.Errors, std::vector<std::string>{c.error});
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == c.field; }, 3000)) << Focused();
    EXPECT_TRUE(entry.isActiveWindow());
    EXPECT_TRUE(app.Session().LogQSOs.empty());
    // Index 0 refills band and mode and the clear empties the call, so the next case starts from a
    // complete contact.
    entry.cbBandChange(0);
    entry.cbModeChange(0);
    entry.ClearButtonClick();
  }
}

// Config > Station opened a second time starts again in its first field, in
// sight, and a letter typed into its closed country box opens the list
// instead of choosing a country unseen.
TEST_F(DeskFocus, ADialogOpensWithTheKeyboardInItsFirstFieldEveryTime) {
  PreparedDir dir;
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  messages.bar = &app.MainForm();
  TStationConfigWin& station = app.StationConfigWin();
  // Copied before either opening, so the end can show that the rejected second opening changed
  // nothing.
  const TStationCFG before = app.Session().Contest.StationCFG;
  std::string firstFocus;
  bool firstActive = false;
  // On the first opening, records where the keyboard starts, then leaves it in Country and
  // accepts, so the second opening must move it back.
  WhenModal(&station, [&] {
    firstActive = QTest::qWaitForWindowActive(&station, 1000);
    firstFocus = Focused();
    station.cbCountry->setFocus();  // the operator leaves the keyboard in "Country"
    station.accept();
  });
  OnTheBar(app);
  app.MainForm().Station1Click();
  EXPECT_EQ(firstFocus, "eCall in StationConfigWin");
  EXPECT_TRUE(firstActive);
  ASSERT_TRUE(CallFieldHasKeyboard(app)) << Focused();

  std::string secondFocus;
  // -2 stays only if the action never ran; -1 means the letter left the chosen country as it was.
  int countryTyped = -2;
  bool listOpened = false;
  WhenModal(&station, [&] {
    (void)QTest::qWaitForWindowActive(&station, 1000);
    secondFocus = Focused();
    // A call typed goes into the call field, where it is seen.
    QTest::keyClicks(QApplication::focusWidget(), "G4");
    // Typed into the closed country box, the list opens with what was typed.
    const int country = station.cbCountry->currentIndex();
    station.cbCountry->setFocus();
    QTest::keyClick(station.cbCountry, Qt::Key_G);
    listOpened = station.cbCountry->view()->isVisible();
    // Any other value is the index the letter chose without showing the list.
    countryTyped = station.cbCountry->currentIndex() == country ? -1 : station.cbCountry->currentIndex();
    // The open list is closed before the reject.
    if (listOpened) station.cbCountry->hidePopup();
    station.reject();
  });
  app.MainForm().Station1Click();
  EXPECT_EQ(secondFocus, "eCall in StationConfigWin");
  EXPECT_TRUE(listOpened);
  EXPECT_EQ(countryTyped, -1) << "the letter chose a country unseen";
  // The dialog was rejected and the letter chose nothing, so the country and CQ zone must be
  // unchanged.
  EXPECT_EQ(app.Session().Contest.StationCFG.Country, before.Country);
  EXPECT_EQ(app.Session().Contest.StationCFG.CQ, before.CQ);
  EXPECT_TRUE(CallFieldHasKeyboard(app)) << Focused();
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

// Every dialog of the menus opens, also the second time, with the keyboard in
// its first field and the focus drawn; Tab goes through every field and
// button (a multi-line field too) and comes round again.
TEST_F(DeskFocus, EveryDialogOpensInItsFirstFieldWithTheFocusShownAndTabReachesEveryButton) {
  PreparedDir dir;
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  messages.bar = &app.MainForm();
  // Properties is listed under two commands, so it is checked from both.
  const struct {
    const char* command;
    QDialog* dialog;
  } dialogs[] = {
      {"Station1", &app.StationConfigWin()},   {"Contest1", &app.ContestSelectWin()},
      {"Autosendsetup1", &app.AutoSendWin()},  {"Bandplansetup1", &app.KelvadoWin()},
      {"Properties", &app.PropertiesWin()},    {"Kelvadosetup1", &app.PropertiesWin()},
      {"About1", &app.AboutWin()},             {"SUMandALLfiles1", &app.StandardReportWin()},
      {"Cabrillo1", &app.CabrilloWin()},       {"Networksetup1", &app.NetworkSetupWin()},
  };
  for (const auto& d : dialogs) {
    // The second opening checks that the dialog starts over, after the first opening left the
    // keyboard on the last field reached and a middle tab showing.
    for (int opening = 1; opening <= 2; ++opening) {
      SCOPED_TRACE(std::string(d.command) + " opened " + std::to_string(opening) + " times");
      QWidget* first = nullptr;
      QWidget* focus = nullptr;
      bool shown = false;
      std::vector<QWidget*> unreached;
      WhenModal(d.dialog, [&, dialog = d.dialog] {
        (void)QTest::qWaitForWindowActive(dialog, 1000);
        first = DialogKeyboard::FirstField(dialog);
        focus = QApplication::focusWidget();
        // WA_KeyboardFocusChange on the dialog is what makes Qt draw the focus frame, so the focus
        // is both visible and drawn.
        shown = focus && focus->isVisible() && dialog->testAttribute(Qt::WA_KeyboardFocusChange);
        std::vector<QWidget*> reached{focus};
        // Presses Tab until the focus comes back round to where it started, at most 100 times; the
        // cap ends a cycle that never closes.
        for (int i = 0; i < 100 && focus; ++i) {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          if (QApplication::focusWidget() == focus) break;
          reached.push_back(QApplication::focusWidget());
        }
        // Only visible, enabled buttons that accept Tab focus must have been reached.
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
          if (b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus) &&
              std::find(reached.begin(), reached.end(), b) == reached.end())
            unreached.push_back(b);
        // The operator leaves the keyboard elsewhere, on another tab where there are tabs.
        if (auto* tabs = dialog->findChild<QTabWidget*>()) tabs->setCurrentIndex(tabs->count() / 2);
        // The last widget reached keeps the keyboard, so the next opening cannot start there by
        // chance.
        if (!reached.empty()) reached.back()->setFocus(Qt::OtherFocusReason);
        dialog->reject();
      });
      OnTheBar(app);
      // Returns once the dialog has been rejected inside its modal loop.
      app.MainForm().Action(QString::fromLatin1(d.command))->trigger();
      ASSERT_NE(first, nullptr);
      // The ASSERT_NE above ends this test before first could be dereferenced as null.
      EXPECT_EQ(focus, first) << (focus ? focus->objectName().toStdString() : "no focus") << " instead of " << first->objectName().toStdString();
      EXPECT_TRUE(shown) << "the focus is not drawn in sight";
      for (QWidget* b : unreached) ADD_FAILURE() << "Tab never reaches " << b->objectName().toStdString();
      EXPECT_TRUE(CallFieldHasKeyboard(app)) << Focused();
    }
  }
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

// Alt with a letter types nothing in the entry window; the main bar's menus
// have letters of their own.
TEST_F(DeskFocus, AltLettersNeverTypeAndTheMenusHaveTheirAccelerators) {
  PreparedDir dir;
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TNewQSOWin& entry = app.NewQSOWin();
  entry.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
  entry.eCall()->setFocus();
  QTest::keyClicks(entry.eCall(), "K1");
  // None of these Alt letters may reach the call field, which must still read just "K1".
  for (Qt::Key k : {Qt::Key_O, Qt::Key_X, Qt::Key_F, Qt::Key_H}) QTest::keyClick(entry.eCall(), k, Qt::AltModifier);
  EXPECT_EQ(entry.eCall()->text(), "K1");
  EXPECT_EQ(entry.State().Call, "K1");

  std::vector<QKeySequence> keys;
  // Every visible menu needs its own mnemonic, for example a text "&Files" gives Alt+F; a repeated
  // key is reported against the later menu.
  for (QAction* menu : app.MainForm().menuBar()->actions()) {
    if (!menu->isVisible()) continue;
    const QKeySequence key = QKeySequence::mnemonic(menu->text());
    EXPECT_FALSE(key.isEmpty()) << menu->text().toStdString();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << menu->text().toStdString();
    keys.push_back(key);
  }
  OnTheBar(app);
  // Through the window, as the window system delivers keys: menu letters are shortcuts of the window.
  QTest::keyClick(app.MainForm().windowHandle(), Qt::Key_O, Qt::AltModifier);
  (void)WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000);
  // The popup must be the menu named Config1, which Alt+O is expected to open.
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr) << "Alt+O opened no menu";
  EXPECT_EQ(popup->objectName().toStdString(), "Config1");
  popup->close();
}

// With every window closed, Alt+1 to Alt+8 and Alt+0 typed on the main bar
// bring each back in front of it.
TEST_F(DeskFocus, AltDigitsOnTheBarBringBackEveryClosedWindow) {
  // Closes the nine windows first, then brings each back with its Alt digit from the bar; Alt+0
  // belongs to the DX information window.
  PreparedDir dir;
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  const std::pair<Qt::Key, QWidget*> windows[] = {
      {Qt::Key_1, &app.NewQSOWin()},    {Qt::Key_2, &app.ContestStatWin()}, {Qt::Key_3, &app.PrevQSOWin()},
      {Qt::Key_4, &app.QSOListWin()},   {Qt::Key_5, &app.MasterDatWin()},   {Qt::Key_6, &app.MultsWin()},
      {Qt::Key_7, &app.ClusterWin()},   {Qt::Key_8, &app.TelnetWin()},      {Qt::Key_0, &app.DXinfoWin()},
  };
  for (const auto& [key, w] : windows) {
    w->close();
    ASSERT_FALSE(w->isVisible()) << w->objectName().toStdString();
  }
  for (const auto& [key, w] : windows) {
    SCOPED_TRACE(w->objectName().toStdString());
    OnTheBar(app);
    QTest::keyClick(app.MainForm().windowHandle(), key, Qt::AltModifier);
    EXPECT_TRUE(w->isVisible());
    // w is copied into the lambda, since structured bindings could not be captured by lambdas
    // before C++20.
    EXPECT_TRUE(WaitFor([w = w] { return w->isActiveWindow(); }, 3000)) << Focused();
    // Only the entry window must also hand its call field the keyboard.
    if (key == Qt::Key_1) {
      EXPECT_TRUE(CallFieldHasKeyboard(app)) << Focused();
    }
  }
  // None of the Alt digits may have typed into the call field.
  EXPECT_EQ(app.NewQSOWin().eCall()->text(), "");
}

// "Create report" closes with Esc wherever its keyboard is.
TEST_F(DeskFocus, EscClosesCreateReportFromEveryField) {
  PreparedDir dir;
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  messages.bar = &app.MainForm();
  TStandardReportWin& report = app.StandardReportWin();
  // A null field leaves the keyboard wherever the dialog placed it on opening.
  const std::pair<const char*, QWidget*> fields[] = {
      {"first field", nullptr},          {"Class", report.eClass()},        {"Operators", report.lbOperators()},
      {"Address", report.mAddress()},    {"Valid period", report.ePeriod()}, {"Contest comments", report.mComments()},
  };
  for (const auto& [what, field] : fields) {
    SCOPED_TRACE(what);
    bool closedByEsc = false;
    WhenModal(&report, [&, field = field] {
      (void)QTest::qWaitForWindowActive(&report, 1000);
      if (field) field->setFocus();
      QWidget* at = QApplication::focusWidget();
      ASSERT_NE(at, nullptr);
      QTest::keyClick(at, Qt::Key_Escape);
      // The dialog counts as closed by Esc only if it is hidden right after the key.
      closedByEsc = !report.isVisible();
      // Otherwise it is rejected here, so the command returns and the next field can be tried.
      if (!closedByEsc) report.reject();
    });
    OnTheBar(app);
    app.MainForm().Action(QStringLiteral("SUMandALLfiles1"))->trigger();
    EXPECT_TRUE(closedByEsc);
    EXPECT_TRUE(CallFieldHasKeyboard(app)) << Focused();
  }
}

TEST_F(DeskFocus, OpeningAnotherLogClearsTheEntryWindow) {
  PreparedDir dir;
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  TNewQSOWin& entry = app.NewQSOWin();
  entry.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
  entry.eCall()->setFocus();
  QTest::keyClicks(entry.eCall(), "K1ABC");
  // Set directly rather than typed, so the received field holds text without going through typing.
  entry.eRcvd()->setText("599 15");
  // Opened directly, with no file chooser; the entry window must come back empty.
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("other.qdk")));
  EXPECT_EQ(entry.eCall()->text(), "");
  EXPECT_EQ(entry.eRcvd()->text(), "");
  EXPECT_EQ(entry.State().Call, "");
  // Enter saves nothing into the log just opened.
  QTest::keyClick(entry.eCall(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(app.Session().LogQSOs.empty());
}

}  // namespace
