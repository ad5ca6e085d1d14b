// The log windows inside quorvadesk: created with the program, shown by
// their toolbar buttons, and the log the same after a restart.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTableView>
#include <QTest>

#include "desk_fixture.h"
#include "engine/log_file.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"
#include "windows/prev_qso_win.h"
#include "windows/qso_list_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// Every contact shares the same date, time, band, frequency, mode and points, so the tests tell
// records apart only by QSOId and Call; each id is "1_" plus the call.
TQSOData Contact(const std::string& id, const std::string& call) {
  TQSOData q;
  q.QSOId = id;
  q.QSODate = EncodeDateTime(2024, 3, 5);
  q.QSOTime = "12:00";
  q.Call = call;
  q.Band = "20m";
  q.Freq = 14025000;
  q.Mode = "CW";
  q.Points = 1;
  return q;
}

// The fixture makes no log folder of its own: each test creates its PreparedDir and messages so it
// can start a second DeskApp on the same files.
class DeskLogWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // A fatal assertion in SetUp keeps gtest from running the test body, so a machine without the
    // country file fails here and not with empty DX fields later.
    ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  }
};

// Three records are written before the start, one call twice, so the list has three rows and the
// previous-contacts lookup finds two; the deletion, the column width and the button state are then
// checked across a restart.
TEST_F(DeskLogWindows, ShownByTheirButtonsAndTheLogIsTheSameAfterARestart) {
  PreparedDir dir;
  for (const char* call : {"DL1XX", "K1ABC", "DL1XX"})
    ASSERT_TRUE(AppendLogRecord(dir.File("default.qdk"), Contact(std::string("1_") + call, call)));
  // A pale green list background ($00BBGGRR) kept with the options.
  IniFile(dir.File("quorva.ini")).WriteInteger("PropertiesWin", "ccbQSOListBkg", 0xCCFFCC);
  // RecordingMessages collects error texts and supplies the answers to questions; both DeskApps
  // share it, so the final check covers both runs.
  RecordingMessages messages;
  // Filled inside the scope while the first app still lives, then compared with what the restarted
  // app reads from disk.
  TQSODataArr left;
  {
    DeskApp app(&messages);
    StartDesk(app);
    TQSOListWin& list = app.QSOListWin();
    ASSERT_EQ(list.Grid()->model()->rowCount(), 3);
    EXPECT_EQ(list.Grid()->model()->index(1, 2).data().toString(), "K1ABC");
    EXPECT_TRUE(list.isVisible());  // every button is down on a first start
    EXPECT_TRUE(app.PrevQSOWin().isVisible());
    // The list colours and font come with the options at the set-up.
    EXPECT_EQ(list.Grid()->palette().color(QPalette::Base), QColor(0xCC, 0xFF, 0xCC));
    EXPECT_EQ(app.PrevQSOWin().Grid()->palette().color(QPalette::Base), QColor(0xCC, 0xFF, 0xCC));

    QAction* button = app.MainForm().Action("sbQSOList");
    button->trigger();
    EXPECT_FALSE(list.isVisible());
    button->trigger();
    EXPECT_TRUE(list.isVisible());
    list.close();
    EXPECT_FALSE(button->isChecked());

    // Two of the three records carry DL1XX, hence two previous contacts.
    app.PrevQSOWin().ShowPrevious("DL1XX");
    EXPECT_EQ(app.Session().PrevQSOs.size(), 2u);

    // The single true answers the deletion's confirmation question; without it DeleteQSOAt would
    // get no yes.
    messages.Answers = {true};
    // After the deletion, default.old must exist next to the log.
    ASSERT_TRUE(list.DeleteQSOAt(0));
    EXPECT_TRUE(dir.Exists("default.old"));
    list.Grid()->setColumnWidth(2, 91);
    left = app.Session().LogQSOs;
  }
  EXPECT_EQ(IniFile(dir.File("quorva.ini")).ReadInteger("QSOListWin", "ColWidth2", 0), 91);
  EXPECT_FALSE(IniFile(dir.File("quorva.ini")).ReadBool("Form1", "sbQSOList", true));

  DeskApp again(&messages);
  StartDesk(again);
  EXPECT_EQ(again.Session().LogQSOs, left);
  EXPECT_FALSE(again.QSOListWin().isVisible());
  // Three records minus the deleted one leaves two rows.
  EXPECT_EQ(again.QSOListWin().Grid()->model()->rowCount(), 2);
  EXPECT_EQ(again.QSOListWin().Grid()->columnWidth(2), 91);
  // The streamed front() runs only when the expectation fails, so it is never read from an empty
  // list.
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST_F(DeskLogWindows, TheContactEditorGivesTheKeyboardToTheEntryWhenSavedElseBackToItsWindow) {
  PreparedDir dir;
  for (const char* call : {"DL1XX", "K1ABC"})
    ASSERT_TRUE(AppendLogRecord(dir.File("default.qdk"), Contact(std::string("1_") + call, call)));
  RecordingMessages messages;
  DeskApp app(&messages);
  StartDesk(app);
  ASSERT_TRUE(app.QSOListWin().isVisible());
  TNewQSOWin& entry = app.NewQSOWin();
  entry.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
  entry.eCall()->setFocus();
  QTest::keyClicks(entry.eCall(), "K1ABC");
  TPrevQSOWin& prev = app.PrevQSOWin();
  ASSERT_EQ(app.Session().PrevQSOs.size(), 1u);

  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved" : "Esc");
    prev.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prev));
    prev.Grid()->setFocus();
    // Takes the first row with a non-blank first column; -1 stays when none has one, and the
    // assertion below stops the pass.
    int row = -1;
    for (int r = 0; r < prev.Grid()->model()->rowCount() && row < 0; ++r)
      if (!prev.Grid()->model()->index(r, 0).data().toString().trimmed().isEmpty()) row = r;
    ASSERT_GE(row, 0);
    bool opened = false;
    // The double-click runs the editor modally and returns only after it closes, so the key press
    // must come from this timer firing inside the editor's event loop; opened tells afterwards
    // whether it ever fired.
    auto* timer = new QTimer(&prev);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      QWidget* editor = QApplication::activeModalWidget();
      if (!editor) return;
      // Stopped before the key is sent so the editor gets exactly one Return or Escape.
      timer->stop();
      opened = true;
      QTest::keyClick(editor->focusWidget() ? editor->focusWidget() : editor, save ? Qt::Key_Return : Qt::Key_Escape);
    });
    timer->start();
    prev.sgPrevQSODblClick(row);
    ASSERT_TRUE(opened);
    // Given up, the look into the log goes on; saved, the next call is typed.
    QWidget* back = save ? static_cast<QWidget*>(&entry) : &prev;
    // Activation moves asynchronously after the editor closes, so it is polled for up to 2000 ms;
    // the message names whichever window did become active.
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == back; }, 2000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_EQ(QApplication::focusWidget(), save ? static_cast<QWidget*>(entry.eCall()) : prev.Grid());
  }
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

}  // namespace
