// The keyboard goes back to the entry window after the commands and boxes
// that take it away for a moment, so that the next call typed lands there.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>

#include "desk_fixture.h"
#include "engine/log_file.h"
#include "windows/contest_select_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"
#include "windows/qso_list_win.h"
#include "windows/station_config_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// A box closing hands the activation to the main bar, as a window manager
// does with the parent of a dialog; the operator's answer is recorded.
class BarTakingMessages : public RecordingMessages {
 public:
  QWidget* bar = nullptr;
  void Error(const std::string& text) override {
    RecordingMessages::Error(text);
    TakeToBar();
  }
  bool Confirm(const std::string& text) override {
    const bool yes = RecordingMessages::Confirm(text);
    TakeToBar();
    return yes;
  }

 private:
  void TakeToBar() {
    if (!bar) return;
    bar->activateWindow();
    (void)QTest::qWaitForWindowActive(bar, 1000);
  }
};

class DeskFocus : public DeskTest {
 protected:
  // The operator was on the main bar (a menu, a click) before the action.
  static void OnTheBar(DeskApp& app) {
    app.MainForm().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.MainForm()));
  }
  static bool CallFieldHasKeyboard(DeskApp& app) {
    return WaitFor([&] { return QApplication::focusWidget() == app.NewQSOWin().eCall(); }, 3000);
  }
  static std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() + " in " + w->window()->objectName().toStdString() : "none";
  }
};

TEST_F(DeskFocus, MenuCommandsGiveTheKeyboardBackToTheCallField) {
  PreparedDir dir;
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  messages.bar = &app.MainForm();
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"Config > Contest > Select",
       [&] {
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
         app.MainForm().ChooseLogFile = [&] { return std::optional<std::string>(dir.File("second.qdk")); };
         app.MainForm().Newtest1Click();
       }},
      {"Alt+1 on the main bar", [&] { QTest::keyClick(&app.MainForm(), Qt::Key_1, Qt::AltModifier); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnTheBar(app);
    c.run();
    EXPECT_TRUE(CallFieldHasKeyboard(app)) << Focused();
    EXPECT_TRUE(app.NewQSOWin().isActiveWindow());
  }
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST_F(DeskFocus, AfterDeletingTheLastContactTheCallFieldHasTheKeyboard) {
  PreparedDir dir;
  TQSOData q;
  q.Call = "K1ABC";
  q.Band = "20m";
  q.Mode = "CW";
  q.QSOId = "1_K1ABC";
  ASSERT_TRUE(AppendLogRecord(dir.File("default.qdk"), q));
  BarTakingMessages messages;
  DeskApp app(&messages);
  Start(app);
  messages.bar = &app.MainForm();
  TNewQSOWin& entry = app.NewQSOWin();
  entry.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
  entry.eCall()->setFocus();
  messages.Answers = {true};
  QTest::keyClick(entry.eCall(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(app.Session().LogQSOs.empty());
  EXPECT_TRUE(CallFieldHasKeyboard(app)) << Focused();
}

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
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(messages.Errors, std::vector<std::string>{c.error});
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == c.field; }, 3000)) << Focused();
    EXPECT_TRUE(entry.isActiveWindow());
    EXPECT_TRUE(app.Session().LogQSOs.empty());
    entry.cbBandChange(0);
    entry.cbModeChange(0);
    entry.ClearButtonClick();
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
  entry.eRcvd()->setText("599 15");
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("other.qdk")));
  EXPECT_EQ(entry.eCall()->text(), "");
  EXPECT_EQ(entry.eRcvd()->text(), "");
  EXPECT_EQ(entry.State().Call, "");
  // Enter saves nothing into the log just opened.
  QTest::keyClick(entry.eCall(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(app.Session().LogQSOs.empty());
}

}  // namespace
