// The QTC window driven with keys, offscreen: a group sent from outside
// Europe and a group received in Europe, each saved to the QTC file.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include "desk_fixture.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/log_file.h"
#include "engine/scoring_fixture.h"
#include "windows/cabrillo_win.h"
#include "windows/contest_stat_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"
#include "windows/qtc_win.h"
#include "contests/contest_selection.h"

namespace quorva {
namespace {

// Stands in for the keyer. Each TypingStarts appends a fixed marker and each SendText appends its
// text, so keyed holds the exact order of signals and texts the window produced.
class RecordingKeyer final : public QtcKeyer {
 public:
  void TypingStarts() override { keyed.push_back("<111>"); }
  void SendText(const std::string& text) override { keyed.push_back(text); }
  std::vector<std::string> keyed;
};

// Reports a connected network, so the window passes each contact it marks to NetEditQSO.
// NetEditQSO records the contact and succeeds; deletions are refused.
class EditRecordingTeam final : public TeamLink {
 public:
  bool NetworkMode() const override { return true; }
  bool Connected() const override { return true; }
  bool NetEditQSO(const TQSOData& q) override {
    edits.push_back(q);
    return true;
  }
  bool NetDeleteQSO(const TQSOData&) override { return false; }
  std::vector<TQSOData> edits;
};

// Builds a 20m CW contact with the given call, time, received exchange and mark. The default "C"
// is the mark a contact carries before it is passed in a QTC, as the sending test's marks
// afterwards show.
TQSOData Contact(const char* call, const char* time, const char* exch, const char* mark = "C") {
  TQSOData q;
  q.Call = call;
  q.QSOTime = time;
  q.RcvdExch = exch;
  q.Mark = mark;
  q.Band = "20m";
  q.Mode = "CW";
  return q;
}

class QtcWinTest : public ::testing::Test {
 protected:
  // Sets up a WAE CW session whose three countries lie on three continents (NA, EU and AS), so the
  // continent rule can be tried both ways. The log file lives in a temporary directory, and a
  // fixed UTC clock gives every saved group header a known time.
  QtcWinTest() {
    test::App();
    LoadPrefixListFromText(session.Countries,
                           test::CtyEntity("United States", "05", "08", "NA", "K", "K,W,N") +
                               test::CtyEntity("Germany", "14", "28", "EU", "DL", "DL,DA") +
                               test::CtyEntity("Japan", "25", "45", "AS", "JA", "JA"));
    session.CurrentContest = std::make_shared<TContest>();
    session.CurrentContest->Name = std::string(kWaeCw);
    logFile = dir.File("wae.qdk");
    SetUtcClock(&clock);
  }
  // Restores the real clock, so no later test sees the fixed time.
  ~QtcWinTest() override { SetUtcClock(nullptr); }

  // Writes the current log to disk first, so the marks the window rewrites land in a file that
  // matches log. EntryBand always answers 20m, which the window shows and stores as the group's
  // band.
  std::unique_ptr<TQTCWin> MakeWindow() {
    EXPECT_TRUE(RewriteLogFile(logFile, log, false));
    auto w = std::make_unique<TQTCWin>(QtcWinContext{session, log, logFile, team, messages, keyer, ini});
    w->EntryBand = [] { return std::string("20m"); };
    return w;
  }
  // The QTC file lies beside the log with the same base name, so wae.qdk goes with wae.qtc.
  std::string Group() const { return dir.Read("wae.qtc"); }

  test::TempDir dir;
  test::StartDirScope scope{dir.Path()};
  FixedClock clock{EncodeDateTime(2026, 8, 9, 14, 35, 12)};
  ContestSession session;
  TQSODataArr log;
  std::string logFile;
  EditRecordingTeam team;
  test::RecordingMessages messages;
  RecordingKeyer keyer;
  IniFile ini{dir.File("quorva.ini")};
};

// The first size must not fall below the size hint, or some control would be clipped when the
// window opens.
TEST_F(QtcWinTest, OpensWideAndHighEnoughForItsControls) {
  auto w = MakeWindow();
  EXPECT_GE(w->height(), w->sizeHint().height());
  EXPECT_GE(w->width(), w->sizeHint().width());
}

// Each column shows its title whole ("EXCH" was cut to "EX"), at the
// window's first size and at its narrowest.
TEST_F(QtcWinTest, ColumnTitlesAreShownWhole) {
  // Each grid is measured with only its own panel visible, as in use. Each section must fit its
  // title plus 8 pixels, and the sections together must fit the viewport, so no title is cut and
  // no horizontal scrolling is needed.
  auto w = MakeWindow();
  for (const int width : {w->width(), w->minimumWidth()}) {
    w->resize(width, w->height());
    w->show();
    QApplication::processEvents();
    for (QTableWidget* grid : {w->QTCSgrid, w->QTCRGrid}) {
      w->QTCSPanel->setVisible(grid == w->QTCSgrid);
      w->QTCRPanel->setVisible(grid == w->QTCRGrid);
      QApplication::processEvents();
      const QHeaderView* header = grid->horizontalHeader();
      int columns = 0;
      for (int c = 0; c < grid->columnCount(); ++c) {
        SCOPED_TRACE(grid->horizontalHeaderItem(c)->text().toStdString() + " at " + std::to_string(width));
        EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(grid->horizontalHeaderItem(c)->text()) + 8);
        columns += header->sectionSize(c);
      }
      EXPECT_LE(columns, grid->viewport()->width());
    }
    w->hide();
  }
}

// The station is in NA and the partner in EU. The partner's own contact is never offered back to
// it. The third contact already carries "QTC", so it is skipped. Only three slots remain to the
// pair's ten, so the sixth contact is left out as well.
TEST_F(QtcWinTest, SendsTheRestOfTheTenKeyedRowByRowAndMarksThem) {
  session.StationCFG = {};
  session.StationCFG.Call = "K1AR";
  session.StationCFG.Cont = "NA";
  log = {Contact("UA9XYZ", "14:02", "123"), Contact("DL1ABC", "14:03", "124"), Contact("R3A", "14:04", "125", "QTC"),
         Contact("JA1ABC", "14:05", "126"), Contact("W1AW", "14:06", "127"), Contact("VK2XX", "14:07", "128")};
  // Seven QTCs went to this partner before.
  std::string before = "DL1ABC\r\n3/7\r\n09.08.2026|12:00:00\r\n20m\r\n";
  // Seven lines of one group to this partner count seven of the pair's ten before the window
  // opens.
  for (int i = 0; i < 7; ++i) before += "1200|OH2BH|00001\r\n";
  dir.Write("wae.qtc", before + "#\r\n");
  auto w = MakeWindow();
  w->LoadQTC(false);
  // Loading the file fills both the per-call count and the score, at one point per line.
  ASSERT_EQ(w->GetQTCForCall("DL1ABC"), 7);
  ASSERT_EQ(session.Scoring.TotalPoints, 7);

  test::WhenModal(w.get(), [&] {
    EXPECT_TRUE(w->Sending());
    EXPECT_FALSE(w->QTCSPanel->isHidden());
    EXPECT_TRUE(w->QTCRPanel->isHidden());
    EXPECT_TRUE(w->bRTTYQTC->isHidden());
    // The stored group was numbered 3, so the next is 4, and 10 − 7 = 3 contacts remain, hence
    // "4/3". The grid gets exactly three rows, which is why row 3 has no item.
    EXPECT_EQ(w->eNumber->text(), QStringLiteral("4/3"));
    EXPECT_EQ(w->eFreq->text(), QStringLiteral("20m"));
    // The logged time "14:02" is shown without its colon.
    EXPECT_EQ(w->QTCSgrid->item(0, 0)->text(), QStringLiteral("1402"));
    EXPECT_EQ(w->QTCSgrid->item(1, 1)->text(), QStringLiteral("JA1ABC"));
    EXPECT_EQ(w->QTCSgrid->item(2, 2)->text(), QStringLiteral("127"));
    EXPECT_EQ(w->QTCSgrid->item(3, 0), nullptr);

    // Return in the number field keys the header. Each F2 keys the current row and moves on, and
    // Ctrl+Return saves and closes with Accepted.
    QTest::keyClick(w->eNumber, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QTest::keyClick(w->QTCSgrid, Qt::Key_F2);
    QTest::keyClick(w->QTCSgrid, Qt::Key_Return);  // past the last row: TU
    QTest::keyClick(w->QTCSgrid, Qt::Key_Return, Qt::ControlModifier);
  });
  EXPECT_EQ(w->Run("DL1ABC"), QDialog::Accepted);
  EXPECT_TRUE(messages.Errors.empty());

  // Every keyed text is bracketed: the typing marker before it and the receive marker after it,
  // five times in all (header, three rows, TU).
  EXPECT_EQ(keyer.keyed, (std::vector<std::string>{"<111>", "DL1ABC QTC 4/3 QRV?", "`[rx]", "<111>", "1402 UA9XYZ 123",
                                                   "`[rx]", "<111>", "1405 JA1ABC 126", "`[rx]", "<111>",
                                                   "1406 W1AW 127", "`[rx]", "<111>", "TU", "`[rx]"}));
  // The new group is appended after the earlier group's "#" terminator. It carries the fixed clock
  // time and the band, then one time|call|exchange line per contact sent.
  EXPECT_NE(Group().find("#\r\nDL1ABC\r\n4/3\r\n09.08.2026|14:35:12\r\n20m\r\n1402|UA9XYZ|123\r\n1405|JA1ABC|126\r\n"
                         "1406|W1AW|127\r\n#\r\n"),
            std::string::npos);

  // Exactly those three contacts are marked, in memory, on disk and for the team.
  TQSODataArr onDisk;
  std::string name = logFile;
  ASSERT_TRUE(LoadLogFile(name, onDisk));
  // A passed contact keeps its run letter behind the mark; R3A was passed before.
  for (std::size_t i = 0; i < log.size(); ++i) {
    // Index 2 keeps its earlier "QTC". Indices 0, 3 and 4 were sent now and get "QTC" in front of
    // their "C". Index 1, the partner, and index 5, not sent, stay "C".
    const char* mark = i == 2 ? "QTC" : i == 0 || i == 3 || i == 4 ? "QTCC" : "C";
    EXPECT_EQ(log[i].Mark, mark) << i;
    EXPECT_EQ(onDisk[i].Mark, mark) << i;
  }
  // One team edit is sent per marked contact, in row order, so the third edit is the last row
  // sent.
  ASSERT_EQ(team.edits.size(), 3u);
  EXPECT_EQ(team.edits[2].Call, "W1AW");

  // Each QTC line is worth one point: 7 loaded + 3 sent = 10.
  EXPECT_EQ(session.Scoring.TotalPoints, 10);
  EXPECT_EQ(w->GetQTCForCall("DL1ABC"), 10);
  EXPECT_EQ(w->LastQTCNumber(), 4);
  // The list holds the loaded group and the new one.
  ASSERT_EQ(w->QTCList().size(), 2u);

  // The pair has its ten; another partner on the same continent as us is refused.
  EXPECT_EQ(w->Run("DL1ABC"), -1);
  EXPECT_EQ(w->Run("W1AW"), -1);
  EXPECT_EQ(messages.Errors,
            (std::vector<std::string>{"10 QTC already received/sent", "QTC traffic available only for different continents"}));
}

// The receiving side: a European station takes a group typed in as the sender keys it.
TEST_F(QtcWinTest, ReceivesAGroupTypedAsTheSenderKeysIt) {
  session.StationCFG.Call = "DL1ABC";
  session.StationCFG.Cont = "EU";
  log = {Contact("K1AR", "14:02", "123")};
  auto w = MakeWindow();
  w->LoadQTC(true);

  test::WhenModal(w.get(), [&] {
    EXPECT_FALSE(w->Sending());
    EXPECT_TRUE(w->QTCSPanel->isHidden());
    w->eNumber->setText(QStringLiteral("1/2"));
    QTest::keyClick(w->eNumber, Qt::Key_Return);
    // Typing "1/2" and pressing Return sets how many lines the window waits for.
    EXPECT_EQ(w->ExpectedCount(), 2);
    // Space after the time moves on to the call field.
    QTest::keyClicks(w->RCell(1, 0), "1021");
    QTest::keyClick(w->RCell(1, 0), Qt::Key_Space);
    QTest::keyClicks(w->RCell(1, 1), "ua9xyz");
    QTest::keyClick(w->RCell(1, 1), Qt::Key_Return);
    QTest::keyClicks(w->RCell(1, 2), "123");
    QTest::keyClick(w->RCell(1, 2), Qt::Key_Return);
    // A short time takes its leading digits from the row above: "5" under "1021" becomes "1025".
    QTest::keyClicks(w->RCell(2, 0), "5");  // completed from the row above
    QTest::keyClick(w->RCell(2, 0), Qt::Key_Return);
    QTest::keyClicks(w->RCell(2, 1), "R3A");
    QTest::keyClick(w->RCell(2, 1), Qt::Key_Return);
    QTest::keyClicks(w->RCell(2, 2), "124");
    QTest::keyClick(w->RCell(2, 2), Qt::Key_Return);  // the announced count is in
    // The call typed in lower case is stored in upper case.
    EXPECT_EQ(w->RCell(1, 1)->text(), QStringLiteral("UA9XYZ"));
    EXPECT_EQ(w->RCell(2, 0)->text(), QStringLiteral("1025"));
    w->bSave->click();
  });
  EXPECT_EQ(w->Run("K1AR"), QDialog::Accepted);

  // The receiver keys one "R", each with both markers: after the header and after each of the two
  // rows.
  EXPECT_EQ(keyer.keyed, (std::vector<std::string>{"<111>", "R", "`[rx]", "<111>", "R", "`[rx]", "<111>", "R", "`[rx]"}));
  // Only the received group is in the file, stamped with the clock time and the band.
  EXPECT_EQ(Group(), "K1AR\r\n1/2\r\n09.08.2026|14:35:12\r\n20m\r\n1021|UA9XYZ|123\r\n1025|R3A|124\r\n#\r\n");
  // A received group counts 2 points and 2 lines for the partner. It leaves the serial of sent
  // groups at 0, marks no log contact and sends no team edit.
  EXPECT_EQ(session.Scoring.TotalPoints, 2);
  EXPECT_EQ(w->GetQTCForCall("K1AR"), 2);
  EXPECT_EQ(w->LastQTCNumber(), 0);
  EXPECT_EQ(log[0].Mark, "C");
  EXPECT_TRUE(team.edits.empty());
}

// The time of a line is completed from the line above however the operator
// leaves it: Enter and Space, Tab, or a click into another cell.
TEST_F(QtcWinTest, ATimeLeftByTabOrMouseIsCompletedToo) {
  session.StationCFG.Call = "DL1ABC";
  session.StationCFG.Cont = "EU";
  log = {Contact("K1AR", "14:02", "123")};
  auto w = MakeWindow();
  w->LoadQTC(true);

  test::WhenModal(w.get(), [&] {
    w->eNumber->setText(QStringLiteral("1/3"));
    QTest::keyClick(w->eNumber, Qt::Key_Return);
    QTest::keyClicks(w->RCell(1, 0), "1021");
    QTest::keyClick(w->RCell(1, 0), Qt::Key_Space);
    // Focus moves to the next row directly, without Enter, so the completion must also run when
    // the cell is left by Tab.
    w->RCell(2, 0)->setFocus();
    QTest::keyClicks(w->RCell(2, 0), "5");
    QTest::keyClick(w->RCell(2, 0), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w->RCell(2, 0));
    EXPECT_EQ(w->RCell(2, 0)->text(), QStringLiteral("1025"));
    // Leaving a cell by moving focus elsewhere, as a mouse click does, also completes "30" to
    // "1030".
    w->RCell(3, 0)->setFocus();
    QTest::keyClicks(w->RCell(3, 0), "30");
    w->RCell(3, 2)->setFocus();
    EXPECT_EQ(w->RCell(3, 0)->text(), QStringLiteral("1030"));
    // Rejecting closes the window without saving, so Run returns Rejected.
    w->reject();
  });
  EXPECT_EQ(w->Run("K1AR"), QDialog::Rejected);
}

TEST_F(QtcWinTest, InRttyTheOperatorChoosesTheSide) {
  session.StationCFG.Call = "DL1ABC";
  session.StationCFG.Cont = "EU";
  log = {Contact("UA9XYZ", "14:02", "123")};
  auto w = MakeWindow();
  // In RTTY the window asks for the side through AskMode instead of deciding by the continent.
  w->SetRTTYMode(true);
  w->LoadQTC(true);

  // Choosing Cancel ends Run with -1, and no message is recorded, as the single error at the end
  // shows.
  w->AskMode = [] { return TQTCModeWin::Cancel; };
  EXPECT_EQ(w->Run("K1AR"), -1);

  // A European station may send in RTTY; "Send QTC" keys the whole group at once.
  w->AskMode = [] { return TQTCModeWin::Send; };
  test::WhenModal(w.get(), [&] {
    EXPECT_TRUE(w->Sending());
    EXPECT_FALSE(w->bRTTYQTC->isHidden());
    // The button keys the header, every row and the closing question as one text after a single
    // transmit marker. Each row is dash-joined and padded with three spaces on each side.
    w->bRTTYQTC->click();
    QTest::keyClick(w->QTCSgrid, Qt::Key_Return, Qt::ControlModifier);
  });
  EXPECT_EQ(w->Run("K1AR"), QDialog::Accepted);
  EXPECT_EQ(keyer.keyed, (std::vector<std::string>{"~[tx]", "   K1AR QTC 1/1   \r\n   1402-UA9XYZ-123   \r\nQSL?\r\n",
                                                   "`[rx]"}));
  // An RTTY group header names both calls, pipe-separated. The 18 characters compared cover the
  // call line (13) and "1/1" with its line end (5).
  EXPECT_EQ(Group().substr(0, 18), "K1AR|DL1ABC\r\n1/1\r\n");
  // A sent group moves the serial of sent groups to 1.
  EXPECT_EQ(w->LastQTCNumber(), 1);

  // Nothing left to send.
  EXPECT_EQ(w->Run("K1AR"), -1);
  EXPECT_EQ(messages.Errors, (std::vector<std::string>{"No QTC available!"}));
}

// Post-contest entry: eTime gives the group's time, and a save leaves the window open.
TEST_F(QtcWinTest, PostContestWindowStoresNoEmptySendGroupAfterASave) {
  session.StationCFG.Call = "K1AR";
  session.StationCFG.Cont = "NA";
  log = {Contact("UA9XYZ", "14:02", "123"), Contact("JA1ABC", "14:05", "126")};
  auto w = MakeWindow();
  w->PostContest = [] { return true; };
  w->LoadQTC(false);

  bool second = true;
  test::WhenModal(w.get(), [&] {
    ASSERT_TRUE(w->Sending());
    w->eTime->setText(QStringLiteral("14:40"));
    ASSERT_TRUE(w->bSaveClick());
    // The window stays open with empty grids; the next partner has nothing to be sent.
    w->eCall->setText(QStringLiteral("DL2XYZ"));
    w->eNumber->setText(QStringLiteral("2/2"));
    // The second save, to a new partner with empty grids, fails with "No QTC available!" and
    // stores nothing for that call.
    second = w->bSaveClick();
    w->reject();
  });
  w->Run("DL1ABC");

  EXPECT_FALSE(second);
  EXPECT_EQ(messages.Errors, (std::vector<std::string>{"No QTC available!"}));
  EXPECT_EQ(Group().find("DL2XYZ"), std::string::npos);
  // Only the first group's two lines count.
  EXPECT_EQ(session.Scoring.TotalPoints, 2);
  EXPECT_EQ(w->GetQTCForCall("DL1ABC"), 2);
  EXPECT_EQ(w->GetQTCForCall("DL2XYZ"), 0);
}

// DeviceQtcKeyer writes to whatever buffer the first callback returns. TypingStarts broadcasts 111
// once through the second callback. SendText turns the Cyrillic letter into the single byte
// expected. KeyerTransmit and KeyerReceive put their marker strings into the same buffer, after
// the text.
TEST(DeviceQtcKeyer, SignalsTypingAndKeysWindows1251Bytes) {
  struct Buffer final : KeyerCharBuffer {
    bool Available() const override { return true; }
    void ExchangeInit(int32_t) override {}
    void PutSymToTxBuffer(uint8_t ch) override { bytes += static_cast<char>(ch); }
    std::string bytes;
  } buffer;
  std::vector<uint32_t> broadcasts;
  DeviceQtcKeyer keyer([&]() -> KeyerCharBuffer& { return buffer; }, [&](uint32_t w) { broadcasts.push_back(w); });
  keyer.TypingStarts();
  keyer.SendText("UA9XYZ Ж");
  keyer.KeyerTransmit();
  keyer.KeyerReceive();
  EXPECT_EQ(broadcasts, (std::vector<uint32_t>{111}));
  EXPECT_EQ(buffer.bytes, "UA9XYZ \xC6~[tx]`[rx]");
}

// Writes the minimal desk settings: the contest's index in the selection and an NA station, so QTC
// traffic to Europe is allowed.
std::string WaeSettings(int index) {
  return "[General]\r\nContest=" + std::to_string(index) +
         "\r\n[StationConfigWin]\r\neCall=K1AR\r\neCountry=K\r\neCont=NA\r\n";
}

// The line contents are placeholders; only their number counts, three lines for three points.
const char* const kThreeQtcs = "DL1ABC\r\n1/3\r\n09.08.2026|12:00:00\r\n20m\r\na|b|c\r\na|b|c\r\na|b|c\r\n#\r\n";

// Each log keeps its own QTC file, so opening another log swaps the QTC list, the per-call counts
// and the score.
TEST(QtcDesk, EachLogKeepsItsOwnQtcTraffic) {
  test::App();
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  test::PreparedDir dir;
  const int index = test::ContestIndexOf(kWaeCw);
  ASSERT_GE(index, 0);
  dir.Write("default.ini", WaeSettings(index));
  dir.Write("default.qtc", kThreeQtcs);
  dir.Write("other.ini", WaeSettings(index));
  dir.Write("other.qtc", "OH2BH\r\n1/1\r\n09.08.2026|12:10:00\r\n20m\r\na|b|c\r\n#\r\n");
  test::RecordingMessages messages;
  DeskApp app(&messages);
  test::StartDesk(app);
  // Three lines of the default log's file, three points.
  EXPECT_EQ(app.Session().Contest.Scoring.TotalPoints, 3);

  // Another WAE log brings its own QTCs, none of the log before.
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("other.qdk")));
  EXPECT_EQ(app.Session().Contest.Scoring.TotalPoints, 1);
  EXPECT_EQ(app.QTCWin().GetQTCForCall("DL1ABC"), 0);
  EXPECT_EQ(app.QTCWin().GetQTCForCall("OH2BH"), 1);
  ASSERT_EQ(app.QTCWin().QTCList().size(), 1u);

  // A new log starts without QTCs, and a group saved there stays with it.
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("new.qdk")));
  EXPECT_EQ(app.Session().Contest.Scoring.TotalPoints, 0);
  EXPECT_TRUE(app.QTCWin().QTCList().empty());
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("default.qdk")));
  EXPECT_EQ(app.Session().Contest.Scoring.TotalPoints, 3);
  EXPECT_EQ(dir.Read("default.qtc"), kThreeQtcs);
  // Opening a new log without saving any group creates no QTC file for it.
  EXPECT_FALSE(dir.Exists("new.qtc"));
  EXPECT_TRUE(messages.Questions.empty());
  // The streamed message is built only when the expectation fails, that is when Errors is not
  // empty, so front() always has an element.
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

// Starting with the shared file present asks once. No leaves it untouched and loads nothing; Yes
// moves it to the log's own file.
TEST(QtcDesk, TheSharedFileOfEarlierVersionsIsTakenOverOnlyWhenTheOperatorSaysSo) {
  test::App();
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  test::PreparedDir dir;
  const int index = test::ContestIndexOf(kWaeCw);
  ASSERT_GE(index, 0);
  dir.Write("default.ini", WaeSettings(index));
  dir.Write("QTC.dorvik", kThreeQtcs);
  {
    test::RecordingMessages messages;
    messages.Answers = {false};
    DeskApp app(&messages);
    test::StartDesk(app);
    ASSERT_EQ(messages.Questions.size(), 1u);
    // The question names the file.
    EXPECT_NE(messages.Questions[0].find("QTC.dorvik"), std::string::npos);
    EXPECT_EQ(app.Session().Contest.Scoring.TotalPoints, 0);
    EXPECT_EQ(dir.Read("QTC.dorvik"), kThreeQtcs);
    EXPECT_FALSE(dir.Exists("default.qtc"));
  }
  test::RecordingMessages messages;
  messages.Answers = {true};
  DeskApp app(&messages);
  test::StartDesk(app);
  EXPECT_EQ(messages.Questions.size(), 1u);
  EXPECT_EQ(app.Session().Contest.Scoring.TotalPoints, 3);
  EXPECT_EQ(dir.Read("default.qtc"), kThreeQtcs);
  EXPECT_FALSE(dir.Exists("QTC.dorvik"));
  // Moved, not copied: another log starts without it and is not asked.
  dir.Write("other.ini", WaeSettings(index));
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("other.qdk")));
  // The question count stays at one, because the shared file is gone after the move.
  EXPECT_EQ(messages.Questions.size(), 1u);
  EXPECT_EQ(app.Session().Contest.Scoring.TotalPoints, 0);
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST(QtcDesk, TheWaeSelectionLoadsTheQtcPointsIntoTheTotalsAndSpecialFunctionOpensTheWindow) {
  test::App();
  ASSERT_TRUE(test::HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  test::PreparedDir dir;
  const int index = test::ContestIndexOf(kWaeCw);
  ASSERT_GE(index, 0);
  dir.Write("default.ini", WaeSettings(index));
  dir.Write("default.qtc", kThreeQtcs);
  test::RecordingMessages messages;
  DeskApp app(&messages);
  app.MainForm().show();
  // WaitFor pumps events until the main form has had its first activation, which runs the contest
  // set-up.
  ASSERT_TRUE(test::WaitFor([&] { return !app.MainForm().FirstActivation; }));
  ASSERT_EQ(app.Session().Contest.CurrentContest->Name, kWaeCw);

  // The set-up rebuilt the totals from the empty log after the selection: the QTC points stay.
  EXPECT_EQ(app.QTCWin().Traffic().QTCLines, 3);
  EXPECT_EQ(app.Session().Contest.Scoring.TotalPoints, 3);
  EXPECT_EQ(app.QTCWin().GetQTCForCall("DL1ABC"), 3);
  // The Cabrillo window points at the QTC window's own list, not a copy, so groups saved later
  // reach the report.
  EXPECT_EQ(app.CabrilloWin().QTCList, &app.QTCWin().QTCList());

  // The rescoring reads the QTC traffic again: a group added since counts, none twice.
  dir.Write("default.qtc", dir.Read("default.qtc") + "OH2BH\r\n2/1\r\n09.08.2026|12:10:00\r\n20m\r\na|b|c\r\n#\r\n");
  // Rescoring rereads the file: the earlier 3 lines plus the 1 added gives 4, both in the total
  // and in the statistics label.
  app.ContestStatWin().Button1Click();
  EXPECT_EQ(app.Session().Contest.Scoring.TotalPoints, 4);
  EXPECT_EQ(app.Session().Contest.Scoring.Stat.lblPoints, "4");

  app.NewQSOWin().eCall()->setText(QStringLiteral("DL1ABC"));
  // The special function opens the QTC window for the call in the entry field. The log is empty,
  // so nothing can be sent and only the error is recorded.
  app.MainForm().Action(QStringLiteral("Specialfunction1"))->trigger();
  EXPECT_EQ(messages.Errors, (std::vector<std::string>{"No QTC available!"}));
  EXPECT_TRUE(app.MainForm().close());
}

}  // namespace
}  // namespace quorva
