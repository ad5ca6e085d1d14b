/*
 * Tests the contest QSO list window against the log, session, team and host records of
 * LogWindowsFixture. The tests cover how rows are turned into cell texts, how the grid follows new
 * and changed contacts, and how editing and deleting rewrite the log file, rebuild the totals and
 * talk to a team server. Edits go through the modal TEditQSOWin. A WhenModalOpens callback fills
 * its controls and presses Button1 to save or Button2 to cancel before EditQSORecord returns.
 * Several tests compare the totals and notes after a change with those that a full RescoreLog
 * gives, and check that memory, grid and file (f.Disk()) agree.
 */
#include "windows/qso_list_win.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <filesystem>

#include "contests/rescore.h"
#include "engine/file_util.h"
#include "log_windows_fixture.h"
#include "repeat_deletion_cases.h"
#include "windows/edit_qso_win.h"
#include "windows/qso_list_model.h"

namespace quorva {
namespace {

using test::WhenModalOpens;

// Each test starts from a new fixture, so log, messages and host counters begin empty.
class QSOListWinTest : public ::testing::Test {
 protected:
  test::LogWindowsFixture f;

  // Reads a cell's display text through the grid's model, as the operator sees it.
  static QString Cell(TQSOListWin& w, int row, int col) {
    return w.Grid()->model()->index(row, col).data().toString();
  }
  static int Rows(TQSOListWin& w) { return w.Grid()->model()->rowCount(); }
  // Gives the row of the current index, or -1 when nothing is current.
  static int Selected(TQSOListWin& w) { return w.Grid()->currentIndex().row(); }
  template <typename T>
  static T* Field(TEditQSOWin& e, const char* name) {
    return e.findChild<T*>(name);
  }
  // Clears the field and types the text key by key, so it passes through the editor's key handling
  // as typing would.
  static void Retype(QLineEdit* e, const char* text) {
    e->clear();
    QTest::keyClicks(e, text);
  }
};

TEST(QSOListCells, RowTexts) {
  TQSOData q;
  q.QSODate = EncodeDateTime(2024, 3, 5);
  q.QSOTime = "12:34";
  q.Call = "DL1ABC";
  q.Band = "20m";
  q.Freq = 14025300;
  q.Mode = "CW";
  q.RSTSent = " 599 ";
  q.SentExch = "16 ";
  q.RSTRcvd = "599";
  q.RcvdExch = " 14";
  q.MultString = "DL 14";
  q.Note = "note";
  // Expected texts per column: the frequency in kHz with one decimal in eight places, and RST and
  // exchange trimmed and joined by a blank, so " 599 " and "16 " give "599 16".
  const char* expected[] = {"05-Mar-2024", "12:34", "DL1ABC", "20m", " 14025.3", "CW", "599 16", "599 14",
                            "DL 14",       "1",     "note"};
  q.Points = 1;
  for (int c = 0; c < kQSOListColumns; ++c) EXPECT_EQ(QSOListCell(q, c), expected[c]) << c;

  struct {
    int32_t points, extra, bonus;
    const char* text;
  } points[] = {{3, 0, 0, "3"}, {3, 1, 2, "3 1 2"}, {3, 0, 2, "3  2"}, {0, 0, 0, "0"}, {-1, 5, 2, "D"}};
  for (const auto& p : points) {
    q.Points = p.points;
    q.ExtraPoints = p.extra;
    q.BonusPoints = p.bonus;
    EXPECT_EQ(QSOListCell(q, 9), p.text);
  }
  struct {
    double hz;
    const char* text;
  } freqs[] = {{-1, "    -0.0"}, {0, "     0.0"}, {1825000, "  1825.0"}, {1296200000, "1296200.0"}};
  for (const auto& fr : freqs) {
    q.Freq = fr.hz;
    EXPECT_EQ(QSOListCell(q, 4), fr.text);
  }
  EXPECT_EQ(LogDateText(EncodeDateTime(1999, 12, 31)), "31-Dec-1999");
}

TEST_F(QSOListWinTest, ShowsTheLogAndFollowsItRowByRow) {
  {
    // An empty log still shows one blank row, but nothing counts as selected.
    TQSOListWin empty(f.ctx);
    EXPECT_EQ(Rows(empty), 1);
    EXPECT_EQ(Cell(empty, 0, 2), "");
    EXPECT_EQ(empty.SelectedIndex(), -1);
  }
  f.Save("K1ABC");
  f.Save("DL1XX", "20m", "CW", "14", -1);  // deleted by a team station
  TQSOListWin w(f.ctx);
  EXPECT_EQ(w.windowTitle(), "Contest QSO list");
  ASSERT_EQ(Rows(w), 2);
  EXPECT_EQ(Cell(w, 0, 2), "K1ABC");
  EXPECT_EQ(Cell(w, 0, 8), "K 05");
  EXPECT_EQ(Cell(w, 1, 9), "D");
  // Opening the window selects the last row.
  EXPECT_EQ(Selected(w), 1);
  EXPECT_EQ(w.Grid()->model()->headerData(10, Qt::Horizontal).toString(), "Notes");

  // A contact appended after its commit: one inserted row, no rebuild of the grid.
  QSignalSpy inserted(w.Grid()->model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(w.Grid()->model(), &QAbstractItemModel::modelReset);
  TQSOData q = f.Save("F5AB", "40m", "CW", "14");
  // An index of -1 appends: one row is inserted without a model reset, and the new last row
  // becomes current.
  w.ShowQSO(q, -1);
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(Cell(w, 2, 2), "F5AB");
  EXPECT_EQ(Selected(w), 2);

  // Shown before its commit, the row follows the commit; a contact that never
  // reaches the log never gets a row.
  TQSOData early = q;
  early.Call = "JA1AA";
  // This contact is shown before Save commits it, so its row appears only once queued events run
  // after the commit.
  w.ShowQSO(early, -1);
  f.Save("JA1AA", "20m", "CW", "25");
  EXPECT_EQ(Rows(w), 3);
  QCoreApplication::processEvents();
  EXPECT_EQ(Rows(w), 4);
  EXPECT_EQ(Selected(w), 3);
  // Shown again with no commit to follow, processing events adds nothing.
  w.ShowQSO(early, -1);
  QCoreApplication::processEvents();
  EXPECT_EQ(Rows(w), 4);

  // A row changed in place.
  f.log[0].Note = "changed";
  // A real index updates that row in place and selects it, still without a reset.
  w.ShowQSO(f.log[0], 0);
  EXPECT_EQ(Cell(w, 0, 10), "changed");
  EXPECT_EQ(Selected(w), 0);
  EXPECT_EQ(reset.count(), 0);
}

TEST_F(QSOListWinTest, EditRewritesTheRecordInPlaceAndRebuildsTheTotals) {
  f.Save("K1ABC");
  f.Save("K2ABC", "20m", "CW", "05");
  f.Save("F5AB", "20m", "CW", "14");
  ASSERT_EQ(f.session.Scoring.TotalMults, 4);
  const std::string before = f.dir.Read("test.qdk");
  // Fixes the clock so ModTime can be compared exactly.
  f.clock.Set(EncodeDateTime(2024, 3, 6, 8, 15));
  TQSOListWin w(f.ctx);
  w.show();
  w.Grid()->setFocus();
  w.DeleteQSOAt(-1);  // nothing at -1: no question asked
  EXPECT_TRUE(f.messages.questions.empty());
  // Row 1 (K2ABC) is made current, so Return opens the editor on it.
  w.Grid()->setCurrentIndex(w.Grid()->model()->index(1, 0));

  bool opened = false;
  // Registered before the key press: the callback runs inside the modal editor, and Button1 saves
  // and closes it.
  WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
    opened = true;
    EXPECT_EQ(e.windowTitle(), "Edit QSO");
    auto* call = Field<QLineEdit>(e, "eCALL");
    EXPECT_EQ(call->text(), "K2ABC");
    EXPECT_EQ(Field<QComboBox>(e, "cbBand")->currentText(), "20m");
    EXPECT_EQ(Field<QComboBox>(e, "cbMode")->currentIndex(), 0);
    EXPECT_EQ(Field<QDateEdit>(e, "eDate")->date(), QDate(2024, 3, 5));
    // Text typed in lower case shows in capitals.
    Retype(call, "dl2yy");
    EXPECT_EQ(call->text(), "DL2YY");
    // Space moves on instead of typing a blank.
    call->setFocus();
    QTest::keyClick(call, Qt::Key_Space);
    EXPECT_EQ(call->text(), "DL2YY");
    EXPECT_EQ(e.focusWidget(), Field<QLineEdit>(e, "eSent"));
    QTest::keyClick(Field<QLineEdit>(e, "eSent"), Qt::Key_Space);
    EXPECT_EQ(e.focusWidget(), Field<QLineEdit>(e, "eRcvd"));
    Retype(Field<QLineEdit>(e, "eRcvd"), "14");
    QTest::keyClick(Field<QLineEdit>(e, "eRcvd"), Qt::Key_Space);
    // From the received field, Space wraps round to the call.
    EXPECT_EQ(e.focusWidget(), call);
    Field<QPlainTextEdit>(e, "eNote")->setPlainText("line 1\nline 2");
    QTest::mouseClick(Field<QPushButton>(e, "Button1"), Qt::LeftButton);
  });
  QTest::keyClick(w.Grid(), Qt::Key_Return);
  ASSERT_TRUE(opened);

  const TQSOData& q = f.log[1];
  EXPECT_EQ(q.Call, "DL2YY");
  EXPECT_EQ(q.RcvdExch, "14");
  // Line breaks in the note are stored as CR LF.
  EXPECT_EQ(q.Note, "line 1\r\nline 2");
  EXPECT_EQ(q.QSOId, "1_1");
  // The edit stamps the time of the fixed clock.
  EXPECT_EQ(q.ModTime, f.clock.NowUtc());
  EXPECT_TRUE(q.EditedHere);  // until a team server answers the edit
  EXPECT_FALSE(f.log[0].EditedHere);
  EXPECT_EQ(q.Freq, 14025000);  // the band stayed
  EXPECT_EQ(q.Points, 1);
  // The corrected call brings DL, and zone 14 before F5AB does: the totals
  // were rebuilt and the texts written back.
  EXPECT_EQ(q.MultString, "DL 14");
  EXPECT_EQ(f.log[2].MultString, "F -");
  // Before the edit the multipliers are K, 05, F and 14; after it they are K, 05, DL, 14 and F, so
  // 4 becomes 5.
  EXPECT_EQ(f.session.Scoring.TotalMults, 5);
  // The host is asked once to refresh its totals.
  EXPECT_EQ(f.host.totals, 1);
  EXPECT_EQ(f.Disk(), f.log);
  const std::string after = f.dir.Read("test.qdk");
  // The record ahead of the edited one keeps its bytes on disk.
  EXPECT_EQ(after.substr(0, kQSORecordSize), before.substr(0, kQSORecordSize));
  EXPECT_EQ(Cell(w, 1, 2), "DL2YY");
  EXPECT_EQ(Cell(w, 1, 8), "DL 14");
  EXPECT_EQ(Cell(w, 2, 8), "F -");
  EXPECT_EQ(Selected(w), 1);
  // The call index follows the edit.
  EXPECT_TRUE(f.session.Scoring.LogIndex.Find("K2ABC").empty());
  // Not connected: nothing goes to the team.
  EXPECT_TRUE(f.team.edits.empty());
  EXPECT_TRUE(f.messages.errors.empty());
}

TEST_F(QSOListWinTest, ABandChangeTakesTheBandPlansStartFrequency) {
  f.Save("K1ABC");
  TQSOListWin w(f.ctx);
  // Band chosen, call typed; the frequency after the edit.
  struct {
    const char* band;
    const char* call;
    double freq;
  } cases[] = {{"40m", "K1ABC", 7000000}, {"15m", "K1ABC", -1}, {"20m", "K1ABC", 14000000}, {"20m", "K1ABD", 14000000}};
  for (const auto& c : cases) {
    WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
      auto* band = Field<QComboBox>(e, "cbBand");
      band->setCurrentIndex(band->findText(c.band));
      Retype(Field<QLineEdit>(e, "eCALL"), c.call);
      Field<QPushButton>(e, "Button1")->click();
    });
    // Returns true once the editor has saved.
    ASSERT_TRUE(w.EditQSORecord(f.log[0]));
    EXPECT_EQ(f.log[0].Band, c.band);
    EXPECT_EQ(f.log[0].Freq, c.freq) << c.band << " " << c.call;
  }
  EXPECT_EQ(f.Disk(), f.log);
}

TEST_F(QSOListWinTest, AModeOutsideTheContestsListSurvivesAnEdit) {
  TQSOData q = f.Save("K1ABC", "20m", "RTTY");
  TQSOListWin w(f.ctx);
  WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
    // RTTY is not in the contest's list, so no item is current, and saving without a choice keeps
    // the stored mode.
    EXPECT_EQ(Field<QComboBox>(e, "cbMode")->currentIndex(), -1);
    Retype(Field<QLineEdit>(e, "eTime"), "12:59");
    Field<QPushButton>(e, "Button1")->click();
  });
  ASSERT_TRUE(w.EditQSORecord(q));
  EXPECT_EQ(f.log[0].Mode, "RTTY");
  EXPECT_EQ(f.log[0].QSOTime, "12:59");
}

// The editor takes the exchanges in capitals as the entry windows do, typed
// or pasted: a county "cj" or a canton "5be" stays a multiplier the lists know.
TEST_F(QSOListWinTest, TheEditorTakesTheExchangesInCapitals) {
  TQSOData q = f.Save("K1ABC", "20m");
  TQSOListWin w(f.ctx);
  WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
    Retype(Field<QLineEdit>(e, "eRcvd"), "cj");
    EXPECT_EQ(Field<QLineEdit>(e, "eRcvd")->text(), "CJ");
    // Text set at once, as a paste would set it, also ends in capitals.
    Field<QLineEdit>(e, "eSent")->setText("5be");
    Field<QPushButton>(e, "Button1")->click();
  });
  ASSERT_TRUE(w.EditQSORecord(q));
  EXPECT_EQ(f.log[0].RcvdExch, "CJ");
  EXPECT_EQ(f.log[0].SentExch, "5BE");
  EXPECT_EQ(f.Disk(), f.log);
}

TEST_F(QSOListWinTest, AfterAnEditTheTotalsAreThoseOfARescoring) {
  f.Save("K1ABC", "20m");
  f.Save("JA1XYZ", "20m", "CW", "25");
  f.Save("K2ABC", "40m");
  const std::string backup = f.dir.File("Backup.dat");
  // Removes the backup, then requires the rescoring to finish with Done; its results are the
  // reference the edited log must match.
  auto rescore = [&] {
    std::filesystem::remove(backup);
    ASSERT_EQ(RescoreLog(f.Ctx(), backup, nullptr, test::TestMultRows).Outcome, RescoreOutcome::Done);
  };
  rescore();  // every contact carries the points of the contest
  // The points that K2ABC carries are what a contact that is not a repeat gets.
  const int32_t k2Points = f.log[2].Points;
  ASSERT_GT(k2Points, 0);
  TQSOListWin w(f.ctx);
  struct Totals {
    int64_t points;
    int32_t mults;
    std::string score;
    bool operator==(const Totals&) const = default;
  };
  auto totals = [&] {
    const ScoringState& s = f.session.Scoring;
    return Totals{s.TotalPoints, s.TotalMults, s.Stat.lblScore};
  };
  // Record, call and band typed in the editor; the points the edited record has after it.
  struct {
    int record;
    const char* call;
    const char* band;
    std::vector<int32_t> points;
  } cases[] = {
      {2, "K1ABC", "20m", {k2Points, f.log[1].Points, 0}},        // into a repeat of the first contact
      {0, "VE3AA", "20m", {k2Points, f.log[1].Points, k2Points}},  // the repeat becomes the first
      {2, "K2ABC", "40m", {k2Points, f.log[1].Points, k2Points}},
  };
  for (const auto& c : cases) {
    WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
      auto* band = Field<QComboBox>(e, "cbBand");
      band->setCurrentIndex(band->findText(c.band));
      Retype(Field<QLineEdit>(e, "eCALL"), c.call);
      Field<QPushButton>(e, "Button1")->click();
    });
    ASSERT_TRUE(w.EditQSORecord(f.log[static_cast<std::size_t>(c.record)]));
    std::vector<int32_t> points;
    for (const TQSOData& q : f.log) points.push_back(q.Points);
    EXPECT_EQ(points, c.points) << c.call;
    EXPECT_EQ(f.Disk(), f.log) << c.call;
    // Totals and notes are taken right after the edit, and a rescore must then produce the same
    // ones.
    const Totals edited = totals();
    // A contact that became a repeat carries the mark at once, and one that
    // stopped being a repeat loses it.
    auto notes = [&] {
      std::vector<std::string> n;
      for (const TQSOData& q : f.log) n.push_back(q.Note);
      return n;
    };
    const std::vector<std::string> editedNotes = notes();
    rescore();
    EXPECT_EQ(edited, totals()) << c.call;
    EXPECT_EQ(editedNotes, notes()) << c.call;
  }
  EXPECT_TRUE(f.messages.errors.empty()) << f.messages.errors.front();
}

TEST_F(QSOListWinTest, BandAndModeAreChosenFromTheContestsListsOnly) {
  f.Save("K1ABC");
  TQSOListWin w(f.ctx);
  // Typed text never becomes a band or a mode: a stray call finds no item,
  // "40" finds the band it begins.
  struct {
    const char* bandKeys;
    const char* modeKeys;
    const char* band;
    const char* mode;
    double freq;
  } cases[] = {{"UA3AAB", "599", "20m", "CW", 14025000}, {"40", "s", "40m", "SSB", 7000000}};
  for (const auto& c : cases) {
    // The boxes' type-ahead starts afresh after a pause, as the operator's does.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
      auto* band = Field<QComboBox>(e, "cbBand");
      auto* mode = Field<QComboBox>(e, "cbMode");
      EXPECT_FALSE(band->isEditable());
      EXPECT_FALSE(mode->isEditable());
      band->setFocus();
      QTest::keyClicks(band, c.bandKeys);
      mode->setFocus();
      QTest::keyClicks(mode, c.modeKeys);
      Field<QPushButton>(e, "Button1")->click();
    });
    ASSERT_TRUE(w.EditQSORecord(f.log[0]));
    EXPECT_EQ(f.log[0].Band, c.band) << c.bandKeys;
    EXPECT_EQ(f.log[0].Mode, c.mode) << c.modeKeys;
    EXPECT_EQ(f.log[0].Freq, c.freq) << c.bandKeys;
  }

  // A band outside the lists shows as it is stored and stays until one of the list is chosen.
  f.log[0].Band = "2m";
  WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
    auto* band = Field<QComboBox>(e, "cbBand");
    EXPECT_EQ(band->currentIndex(), -1);
    EXPECT_EQ(band->placeholderText(), "2m");
    Field<QPushButton>(e, "Button1")->click();
  });
  ASSERT_TRUE(w.EditQSORecord(f.log[0]));
  EXPECT_EQ(f.log[0].Band, "2m");
  EXPECT_EQ(f.log[0].Freq, 7000000);
  EXPECT_EQ(f.Disk(), f.log);
}

TEST_F(QSOListWinTest, CancelAndFailedWritesLeaveTheContact) {
  f.Save("K1ABC");
  const TQSODataArr log = f.log;
  TQSOListWin w(f.ctx);
  WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
    Retype(Field<QLineEdit>(e, "eCALL"), "W1XYZ");
    // Button2 cancels: EditQSORecord returns false and nothing changes.
    Field<QPushButton>(e, "Button2")->click();
  });
  EXPECT_FALSE(w.EditQSORecord(f.log[0]));
  EXPECT_EQ(f.log, log);

  // The file is gone: the editor says so and stays open; memory keeps the contact.
  const std::string file = f.logFile;
  // Pointing the log at a file that does not exist makes the save fail.
  f.logFile = f.dir.File("gone.qdk");
  WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
    Retype(Field<QLineEdit>(e, "eCALL"), "W1XYZ");
    Field<QPushButton>(e, "Button1")->click();
    // After the failed write the editor stays open, with one error that names the file.
    EXPECT_TRUE(e.isVisible());
    ASSERT_EQ(f.messages.errors.size(), 1u);
    EXPECT_NE(f.messages.errors[0].find("gone.qdk"), std::string::npos);
    Field<QPushButton>(e, "Button2")->click();
  });
  EXPECT_FALSE(w.EditQSORecord(f.log[0]));
  EXPECT_EQ(f.log, log);
  f.logFile = file;
  EXPECT_EQ(f.Disk(), log);
  // A failed write asks the host for no totals refresh.
  EXPECT_EQ(f.host.totals, 0);
}

TEST_F(QSOListWinTest, AConnectedStationSendsTheEdit) {
  f.Save("K1ABC");
  TQSOListWin w(f.ctx);
  // Connected, but every send fails.
  f.team.connected = true;
  f.team.sends = false;
  WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
    Retype(Field<QLineEdit>(e, "eRcvd"), "4");
    Field<QPushButton>(e, "Button1")->click();
  });
  ASSERT_TRUE(w.EditQSORecord(f.log[0]));
  EXPECT_EQ(f.log[0].RcvdExch, "04");  // normalised as the contest writes zones
  ASSERT_EQ(f.team.edits.size(), 1u);
  EXPECT_EQ(f.team.edits[0], f.log[0]);
  // The failed send is reported, yet the local save and its ModTime stand.
  EXPECT_EQ(f.messages.errors, (std::vector<std::string>{"Error network save!"}));
  // The edit stays saved here.
  EXPECT_EQ(f.Disk(), f.log);
  EXPECT_EQ(f.log[0].ModTime, f.clock.NowUtc());
}

TEST_F(QSOListWinTest, DeleteRewritesTheFileKeepsTheOldOneAndRebuildsTheTotals) {
  for (int i = 0; i < 10; ++i) f.Save("K" + std::to_string(i) + "AA");
  const TQSODataArr log = f.log;
  const std::string before = f.dir.Read("test.qdk");
  TQSOListWin w(f.ctx);

  // The first question is answered no.
  f.messages.answers = {false};
  EXPECT_FALSE(w.DeleteQSOAt(4));
  EXPECT_EQ(f.log, log);
  EXPECT_EQ(f.messages.questions, (std::vector<std::string>{"Are you sure?"}));

  // Rows after the deleted one move up by one, and the current row stays 4.
  ASSERT_TRUE(w.DeleteQSOAt(4));
  ASSERT_EQ(Rows(w), 9);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(Cell(w, r, 2).toStdString(), log[r].Call);
  for (int r = 4; r < 9; ++r) EXPECT_EQ(Cell(w, r, 2).toStdString(), log[r + 1].Call);
  EXPECT_EQ(Selected(w), 4);
  EXPECT_EQ(f.Disk(), f.log);
  // The file as it was before the delete is kept as test.old.
  EXPECT_EQ(f.dir.Read("test.old"), before);
  EXPECT_EQ(f.session.Scoring.TotalPoints, 9);
  EXPECT_EQ(f.session.Scoring.Stat.lblTotalQSO, "9");
  EXPECT_EQ(f.host.totals, 1);
  EXPECT_EQ(f.host.nextExchange, 1);
  EXPECT_TRUE(f.messages.errors.empty());

  // Ctrl+Del on the selected row; the last row: the new last one is selected.
  w.Grid()->setCurrentIndex(w.Grid()->model()->index(8, 0));
  QTest::keyClick(w.Grid(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(f.log.size(), 8u);
  EXPECT_EQ(Selected(w), 7);
}

TEST_F(QSOListWinTest, DeletingTheOnlyContactLeavesAnEmptyLog) {
  f.Save("K1ABC");
  const std::string before = f.dir.Read("test.qdk");
  TQSOListWin w(f.ctx);
  ASSERT_TRUE(w.DeleteQSOAt(0));
  EXPECT_TRUE(f.log.empty());
  // The log file is emptied, not removed, and its old content is kept as test.old.
  EXPECT_EQ(f.dir.Read("test.qdk"), "");
  EXPECT_EQ(f.dir.Read("test.old"), before);
  ASSERT_EQ(Rows(w), 1);
  for (int c = 0; c < kQSOListColumns; ++c) EXPECT_EQ(Cell(w, 0, c), "");
  EXPECT_EQ(f.session.Scoring.TotalPoints, 0);
  EXPECT_EQ(f.session.Scoring.TotalMults, 0);
  EXPECT_EQ(f.session.Scoring.Stat.lblScore, "0");
  EXPECT_EQ(f.host.nextExchange, 1);
  // Nothing left to delete or edit.
  EXPECT_FALSE(w.DeleteQSO1Click());
  w.sgQSOList1DblClick();
  EXPECT_EQ(f.messages.questions.size(), 1u);
}

TEST_F(QSOListWinTest, AMultiplierAnotherContactBringsStillCountsAfterADelete) {
  f.Save("DL1XX", "20m", "CW", "14");
  f.Save("DL2YY", "20m", "CW", "14");
  f.Save("K1ABC", "20m", "CW", "05");
  TQSOListWin w(f.ctx);
  // DL2YY brings nothing while DL1XX comes before it.
  ASSERT_EQ(Cell(w, 1, 8), "- -");
  ASSERT_TRUE(w.DeleteQSOAt(0));
  // Deleting DL1XX moves DL and 14 to DL2YY, so the total stays 4.
  EXPECT_EQ(f.session.Scoring.TotalMults, 4);
  EXPECT_EQ(Cell(w, 0, 8), "DL 14");
  EXPECT_EQ(f.Disk(), f.log);
}

// Deleting the first of two contacts with a call on a band: the second, its
// repeat until then, scores as the first one, in memory and on disk, and the
// totals are those "Update" gives, in a contest of two multipliers and of one.
TEST(QSOListWinDelete, TheRepeatOfADeletedContactScoresAsARescoringGives) {
  // Each case names a contest, its multiplier count, the station's own call and country, and the
  // score expected after the delete.
  for (const test::RepeatDeletionCase& c : test::kRepeatDeletionCases) {
    SCOPED_TRACE(std::string(c.contest));
    // A fresh fixture per case, so no state carries from one contest to the next.
    test::LogWindowsFixture f;
    f.session.CurrentContest->Name = std::string(c.contest);
    f.session.CurrentContest->MultCount = c.multCount;
    f.session.StationCFG = {};
    f.session.StationCFG.Call = c.own;
    f.session.StationCFG.Country = c.country;
    f.session.StationCFG.Cont = "EU";
    f.Save("K1ABC", "20m", "CW", "05");
    f.Save("K1ABC", "20m", "CW", "05");
    f.Save("JA1AA", "20m", "CW", "25");
    const std::string backup = f.dir.File("Backup.dat");
    auto rescore = [&] {
      std::filesystem::remove(backup);
      ASSERT_EQ(RescoreLog(f.Ctx(), backup, nullptr, test::TestMultRows).Outcome, RescoreOutcome::Done);
    };
    rescore();
    // After rescoring, the second K1ABC is the repeat: it has no points and carries the ##Dupe##
    // note.
    ASSERT_EQ(f.log[1].Points, 0);
    ASSERT_EQ(f.log[1].Note, "##Dupe##");
    TQSOListWin w(f.ctx);
    ASSERT_TRUE(w.DeleteQSOAt(0));
    EXPECT_TRUE(f.messages.errors.empty()) << f.messages.errors.front();
    EXPECT_EQ(f.Disk(), f.log);
    const TQSODataArr live = f.log;
    const ScoringState totals = f.session.Scoring;
    EXPECT_EQ(totals.Stat.lblScore, c.score);
    // Now that it comes first, it loses the repeat note.
    EXPECT_EQ(f.log[0].Note, "");
    rescore();
    // A rescore after the delete changes no record and no total.
    EXPECT_EQ(f.log, live);
    EXPECT_EQ(totals.TotalPoints, f.session.Scoring.TotalPoints);
    EXPECT_EQ(totals.TotalMults, f.session.Scoring.TotalMults);
    EXPECT_EQ(totals.Stat.lblScore, f.session.Scoring.Stat.lblScore);
  }
}

TEST_F(QSOListWinTest, TeamChecksBeforeADelete) {
  f.Save("K1ABC");
  f.Save("K2ABC");
  const TQSODataArr log = f.log;
  TQSOListWin w(f.ctx);
  f.team.networkMode = true;
  // In network mode without a connection, the delete is refused before anything is sent.
  EXPECT_FALSE(w.DeleteQSOAt(1));
  EXPECT_EQ(f.messages.errors, (std::vector<std::string>{"You must connect to server for delete operation!"}));
  EXPECT_TRUE(f.team.deletes.empty());

  f.team.connected = true;
  f.team.sends = false;
  // Connected but the send fails: the delete is refused, and log, file and grid stay as they were.
  EXPECT_FALSE(w.DeleteQSOAt(1));
  EXPECT_EQ(f.messages.errors.back(), "Network problem. Reconnect to server ant retry delete operation!");
  EXPECT_EQ(f.log, log);
  EXPECT_EQ(f.Disk(), log);
  EXPECT_EQ(Rows(w), 2);

  f.team.sends = true;
  ASSERT_TRUE(w.DeleteQSOAt(1));
  // Two entries, because the failed attempt was recorded as well.
  ASSERT_EQ(f.team.deletes.size(), 2u);
  EXPECT_EQ(f.team.deletes.back().QSOId, log[1].QSOId);
  EXPECT_EQ(f.log.size(), 1u);
}

TEST_F(QSOListWinTest, AFailedRewriteKeepsTheContactEverywhere) {
  f.Save("K1ABC");
  f.Save("K2ABC");
  const TQSODataArr log = f.log;
  TQSOListWin w(f.ctx);
  // A path in a directory that does not exist makes the rewrite fail.
  f.logFile = f.dir.File("no/such/dir/test.qdk");
  EXPECT_FALSE(w.DeleteQSOAt(0));
  ASSERT_EQ(f.messages.errors.size(), 1u);
  EXPECT_EQ(f.log, log);
  EXPECT_EQ(Rows(w), 2);
  EXPECT_EQ(Cell(w, 0, 2), "K1ABC");
  // The grid is usable again after the failure.
  EXPECT_TRUE(w.Grid()->isEnabled());
  EXPECT_EQ(f.host.totals, 0);
}

TEST_F(QSOListWinTest, ARestartReadsTheLogAsItWasLeft) {
  for (const char* call : {"K1ABC", "DL1XX", "F5AB", "JA1AA"}) f.Save(call);
  {
    TQSOListWin w(f.ctx);
    WhenModalOpens<TEditQSOWin>([&](TEditQSOWin& e) {
      Retype(Field<QLineEdit>(e, "eCALL"), "DL9ZZ");
      // A 200-character note has to survive the round trip through the file.
      Field<QPlainTextEdit>(e, "eNote")->setPlainText(QString(200, 'x'));
      Field<QPushButton>(e, "Button1")->click();
    });
    ASSERT_TRUE(w.EditQSORecord(f.log[1]));
    ASSERT_TRUE(w.DeleteQSOAt(2));
  }
  // A new fixture that reads the same file stands in for a restart.
  test::LogWindowsFixture restarted;
  restarted.logFile = f.logFile;
  std::string name = restarted.logFile;
  ASSERT_TRUE(LoadLogFile(name, restarted.log));
  EXPECT_EQ(restarted.log, f.log);
  // Grids built from the live log and from the reloaded one must match cell by cell.
  TQSOListWin before(f.ctx), after(restarted.ctx);
  ASSERT_EQ(Rows(after), 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < kQSOListColumns; ++c) EXPECT_EQ(Cell(after, r, c), Cell(before, r, c));
}

TEST_F(QSOListWinTest, WindowKeysAndSettings) {
  // A stored width for column 3 is read when the window opens.
  f.ini.WriteInteger("QSOListWin", "ColWidth3", 77);
  f.Save("K1ABC");
  {
    TQSOListWin w(f.ctx);
    EXPECT_EQ(w.Grid()->columnWidth(3), 77);
    // Without a stored width a column fits a full date instead of cutting it.
    EXPECT_GT(w.Grid()->columnWidth(0), w.Grid()->fontMetrics().horizontalAdvance("28-Dec-2026"));
    w.show();
    // Ctrl+Down and Ctrl+Up change band through the host, and Escape hands focus to the entry
    // window. Alt+F4 does not close the list.
    QTest::keyClick(w.Grid(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(w.Grid(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(w.Grid(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(w.Grid(), Qt::Key_Escape);
    QTest::keyClick(w.Grid(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.host.bandDown, 1);
    EXPECT_EQ(f.host.bandUp, 2);
    EXPECT_EQ(f.host.focusEntry, 1);
    w.Grid()->setColumnWidth(10, 140);
    // Closing tells the host and stores the column widths; column 3 keeps its 77.
    w.close();
    EXPECT_EQ(f.host.logClosed, 1);
    EXPECT_EQ(f.ini.ReadInteger("QSOListWin", "ColWidth10", 0), 140);
    EXPECT_EQ(f.ini.ReadInteger("QSOListWin", "ColWidth3", 0), 77);

    ProgramOptions o;
    o.ColorSettings[11] = 0x000000FF;  // $00BBGGRR: red
    o.ColorSettings[10] = 0x00FF0000;
    o.FontSettings[3].Name = "Monospace";
    o.FontSettings[3].Size = 13;
    // Colour 11 becomes the grid's base and colour 10 its text, and font 3 sets the grid font.
    w.ApplyColors(o);
    EXPECT_EQ(w.Grid()->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(w.Grid()->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(w.Grid()->font().pointSize(), 13);
  }
  // A new window reads the width that was stored on close.
  TQSOListWin again(f.ctx);
  EXPECT_EQ(again.Grid()->columnWidth(10), 140);
}

}  // namespace
}  // namespace quorva
