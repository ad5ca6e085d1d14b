// The log commands of the main window's menus inside quorvadesk.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "desk_fixture.h"
#include "engine/file_rewrites.h"
#include "log_windows_fixture.h"
#include "scripted_server.h"
#include "contests/contest_selection.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/ini_file.h"
#include "engine/log_file.h"
#include "windows/station_config_win.h"
#include "windows/cabrillo_win.h"
#include "windows/contest_select_win.h"
#include "windows/contest_stat_win.h"
#include "windows/desk_app.h"
#include "windows/edit_qso_win.h"
#include "windows/report_preview_win.h"
#include "windows/standard_report_win.h"
#include "windows/main_form.h"
#include "windows/mults_win.h"
#include "windows/new_qso_win.h"
#include "windows/prev_qso_win.h"
#include "windows/qso_list_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

TQSOData Contact(const std::string& id, const std::string& call) {
  TQSOData q;
  q.QSOId = id;
  q.QSODate = EncodeDateTime(2024, 3, 5);
  q.QSOTime = "12:00";
  q.Call = call;
  q.Band = "20m";
  q.Freq = 14025000;
  q.Mode = "CW";
  q.RSTSent = "599";
  q.SentExch = "001";
  q.RSTRcvd = "579";
  q.RcvdExch = "042";
  q.Note = "a note";
  q.Points = 1;
  return q;
}

class DeskLogCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
    for (const char* call : {"DL1XX", "K1ABC", "DL2YY"})
      ASSERT_TRUE(AppendLogRecord(dir.File("default.qdk"), Contact(std::string("1_") + call, call)));
  }
  TQSODataArr Disk() {
    TQSODataArr log;
    std::string name = dir.File("default.qdk");
    EXPECT_TRUE(LoadLogFile(name, log));
    return log;
  }

  PreparedDir dir;
  RecordingMessages messages;
};

TEST_F(DeskLogCommands, MenuItemsDeleteRestoreAndClearTheLog) {
  DeskApp app(&messages);
  StartDesk(app);
  TMainForm& form = app.MainForm();
  for (const char* name : {"Newtest1", "Exporttoadif1", "Clearlog1", "DeletelastQSO1", "RestorelastQSO1",
                           "EditlastQSO1", "Findqso1", "CQSPmodeonoff1", "Contents1", "mntmRunSP1", "mntmHourrate1"})
    EXPECT_TRUE(form.Action(name)->isEnabled()) << name;
  const TQSODataArr log = app.Session().LogQSOs;

  messages.Answers = {true, true};
  form.Action("DeletelastQSO1")->trigger();
  form.Action("DeletelastQSO1")->trigger();
  ASSERT_EQ(app.Session().LogQSOs.size(), 1u);
  EXPECT_EQ(app.Session().DeletedQSOs.size(), 2u);
  form.Action("RestorelastQSO1")->trigger();
  form.Action("RestorelastQSO1")->trigger();
  EXPECT_EQ(app.Session().LogQSOs.size(), 3u);
  EXPECT_EQ(Disk(), app.Session().LogQSOs);
  EXPECT_EQ(app.QSOListWin().Grid()->model()->rowCount(), 3);

  const bool sp = app.NewQSOWin().State().SPMode;
  form.Action("CQSPmodeonoff1")->trigger();
  EXPECT_NE(app.NewQSOWin().State().SPMode, sp);

  // Post-contest mode: date and time typed, the time field first.
  form.Action("Writelogmode1")->trigger();
  EXPECT_TRUE(app.NewQSOWin().eTime()->isEnabled());
  EXPECT_EQ(app.NewQSOWin().focusWidget(), app.NewQSOWin().eTime());
  form.Action("Writelogmode1")->trigger();
  EXPECT_FALSE(app.NewQSOWin().eTime()->isEnabled());

  messages.Answers = {true};
  form.Action("Clearlog1")->trigger();
  EXPECT_TRUE(app.Session().LogQSOs.empty());
  EXPECT_TRUE(Disk().empty());
  EXPECT_EQ(app.QSOListWin().Grid()->model()->rowCount(), 1);  // one empty row
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST_F(DeskLogCommands, ClearingTheLogClearsTheWorkedMarksOfTheMultipliersWindow) {
  // Contacts that bring a country and a zone.
  TQSOData dl = Contact("1_DL", "DL1XX");
  dl.DXPrefix = "DL";
  dl.RcvdExch = "14";
  TQSOData k = Contact("1_K", "K1ABC");
  k.DXPrefix = "K";
  k.RcvdExch = "05";
  ASSERT_TRUE(RewriteLogFile(dir.File("default.qdk"), {dl, k}, false));
  DeskApp app(&messages);
  StartDesk(app);
  TMultsWin& mults = app.MultsWin();
  ASSERT_TRUE(mults.isVisible());
  mults.cbBands->setCurrentIndex(mults.cbBands->findText("20m"));
  ASSERT_EQ(mults.lblWkd->text(), "Wkd mults: 4");
  messages.Answers = {true};
  app.MainForm().Action("Clearlog1")->trigger();
  ASSERT_TRUE(app.Session().LogQSOs.empty());
  EXPECT_EQ(mults.lblWkd->text(), "Wkd mults: 0");
  for (QTableWidget* grid : mults.Grids)
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c)
        if (const QTableWidgetItem* it = grid->item(r, c)) {
          EXPECT_FALSE(it->data(Qt::UserRole).toBool()) << r << c;
        }
}

// A growing list (the prefixes of WPX) holds what the log brought: when the
// log is cleared those entries go with it, as a new start would show it.
TEST_F(DeskLogCommands, ClearingTheLogEmptiesWhatTheLogAddedToAGrowingList) {
  dir.Write("default.ini", "[General]\r\nContest=2\r\n");  // CQ WW WPX Contest (CW)
  ASSERT_TRUE(RewriteLogFile(dir.File("default.qdk"), {Contact("1_SP", "SP5ABC"), Contact("1_I", "I2ABC")}, false));
  DeskApp app(&messages);
  StartDesk(app);
  ASSERT_EQ(app.Session().Contest.CurrentContest->Name, "CQ WW WPX Contest (CW)");
  TMultsWin& mults = app.MultsWin();
  ASSERT_TRUE(mults.isVisible());
  auto shown = [&] {
    std::vector<std::string> names;
    for (int r = 0; r < mults.Grids[0]->rowCount(); ++r)
      for (int c = 0; c < mults.Grids[0]->columnCount(); ++c)
        if (const QTableWidgetItem* it = mults.Grids[0]->item(r, c); it && !it->text().trimmed().isEmpty())
          names.push_back(it->text().toStdString());
    return names;
  };
  ASSERT_EQ(shown(), (std::vector<std::string>{"SP5", "I2"}));

  messages.Answers = {true};
  app.MainForm().Action("Clearlog1")->trigger();
  ASSERT_TRUE(app.Session().LogQSOs.empty());
  EXPECT_TRUE(app.Session().Contest.Scoring.Mults1.empty());
  EXPECT_EQ(mults.MultPanels[0]->text(), "Word prefixes - 0");
  EXPECT_TRUE(shown().empty());

  // The list grows again from the new contacts.
  TNewQSOWin& entry = app.NewQSOWin();
  entry.eCall()->setText("OK1ABC");
  entry.eRcvd()->setText("001");
  ASSERT_TRUE(entry.bSaveClick());
  EXPECT_EQ(shown(), (std::vector<std::string>{"OK1"}));
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

// Generate from the menu keeps the dialog's answers and its place, which it
// stores as it closes, in one rewrite of the settings; a Generate that
// changes nothing rewrites nothing.
TEST_F(DeskLogCommands, GenerateRewritesTheSettingsOnce) {
  DeskApp app(&messages);
  StartDesk(app);
  TCabrilloWin& cab = app.CabrilloWin();
  TReportPreviewWin& preview = app.ReportPreviewWin();
  FileRewrites rewrites(dir.Path());
  ASSERT_TRUE(rewrites.Watching());
  for (int round = 0; round < 2; ++round) {
    int writes = -1;
    WhenModal(&cab, [&] {
      if (round == 0) cab.findChild<QLineEdit*>(QStringLiteral("eName"))->setText(QStringLiteral("Jan Novak"));
      rewrites.Take("quorva.ini");
      WhenModal(&preview, [&] {
        writes = rewrites.Take("quorva.ini");
        preview.reject();
      });
      cab.Button1()->click();
    });
    app.MainForm().Action("Cabrillo1")->trigger();
    EXPECT_EQ(writes, round == 0 ? 1 : 0) << "Generate " << round + 1;
  }
  EXPECT_EQ(IniFile(dir.File("quorva.ini")).ReadString("CabrilloWin", "eName"), "Jan Novak");
}

TEST_F(DeskLogCommands, ReportsGoThroughThePreview) {
  DeskApp app(&messages);
  StartDesk(app);
  TMainForm& form = app.MainForm();
  ASSERT_TRUE(form.Action("Cabrillo1")->isEnabled());
  TCabrilloWin& cab = app.CabrilloWin();
  TReportPreviewWin& preview = app.ReportPreviewWin();
  std::vector<std::string> shown;
  WhenModal(&cab, [&] {
    WhenModal(&preview, [&] {
      shown = preview.Lines();
      preview.reject();
    });
    cab.Button1()->click();
  });
  form.Action("Cabrillo1")->trigger();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "START-OF-LOG: 3.0");
  EXPECT_EQ(shown.back(), "END-OF-LOG:");
  std::size_t qsoLines = 0;
  for (const std::string& line : shown) qsoLines += line.starts_with("QSO: ") ? 1 : 0;
  EXPECT_EQ(qsoLines, 3u);

  // The main window's own reports come up in the same preview.
  shown.clear();
  WhenModal(&preview, [&] {
    shown = preview.Lines();
    preview.reject();
  });
  form.Action("mntmRunSP1")->trigger();
  EXPECT_FALSE(shown.empty());

  ASSERT_TRUE(form.Action("SUMandALLfiles1")->isEnabled());
  TStandardReportWin& report = app.StandardReportWin();
  bool opened = false;
  WhenModal(&report, [&] {
    opened = report.eCall()->text() == QString::fromStdString(app.Session().Contest.StationCFG.Call);
    report.Button5()->click();
  });
  form.Action("SUMandALLfiles1")->trigger();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST_F(DeskLogCommands, EditLastPutsTheContactBackIntoTheEntryWindow) {
  DeskApp app(&messages);
  StartDesk(app);
  TNewQSOWin& entry = app.NewQSOWin();
  messages.Answers = {true};
  app.MainForm().Action("EditlastQSO1")->trigger();
  ASSERT_EQ(app.Session().LogQSOs.size(), 2u);
  EXPECT_EQ(Disk().size(), 2u);
  EXPECT_EQ(app.Session().DeletedQSOs.size(), 1u);
  const EntryState& s = entry.State();
  EXPECT_EQ(s.Call, "DL2YY");
  EXPECT_EQ(s.Sent, "001");
  EXPECT_EQ(s.Rcvd, "042");
  EXPECT_EQ(s.RSTSent, "599");
  EXPECT_EQ(s.RSTRcvd, "579");
  EXPECT_EQ(s.Note, "a note");
  EXPECT_TRUE(s.RcvdTyped);
  EXPECT_EQ(entry.eCall()->text(), "DL2YY");
  EXPECT_EQ(entry.eRcvd()->text(), "042");
  // The call was analysed: the previous-contact listing holds its earlier contacts (none left).
  EXPECT_TRUE(app.Session().PrevQSOs.empty());

  // Backspace in an empty call field edits the last contact only with its option.
  entry.eCall()->clear();
  entry.eCall()->setFocus();
  app.Session().Options.Properties.BackspaceEditsLast = false;
  QTest::keyClick(entry.eCall(), Qt::Key_Backspace);
  EXPECT_EQ(app.Session().LogQSOs.size(), 2u);
  app.Session().Options.Properties.BackspaceEditsLast = true;
  messages.Answers = {true};
  QTest::keyClick(entry.eCall(), Qt::Key_Backspace);
  ASSERT_EQ(app.Session().LogQSOs.size(), 1u);
  EXPECT_EQ(entry.eCall()->text(), "K1ABC");

  // Saving the corrected contact forgets the form it had before.
  entry.eCall()->setText("K1ABD");
  ASSERT_TRUE(entry.bSaveClick());
  EXPECT_EQ(app.Session().LogQSOs.size(), 2u);
  EXPECT_EQ(app.Session().LogQSOs.back().Call, "K1ABD");
  EXPECT_TRUE(app.Session().DeletedQSOs.empty());
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST_F(DeskLogCommands, FindBringsUpThePreviousContactWindowWithItsButtonDown) {
  DeskApp app(&messages);
  StartDesk(app);
  TPrevQSOWin& prev = app.PrevQSOWin();
  prev.close();
  ASSERT_FALSE(app.MainForm().Action("sbPrev")->isChecked());

  app.MainForm().Action("Findqso1")->trigger();  // cancelled
  EXPECT_FALSE(prev.isVisible());

  messages.Inputs = {std::string("dl*")};
  app.MainForm().Action("Findqso1")->trigger();
  EXPECT_TRUE(prev.isVisible());
  EXPECT_TRUE(app.MainForm().Action("sbPrev")->isChecked());
  EXPECT_EQ(app.Session().PrevQSOs.size(), 2u);
  EXPECT_EQ(Caption(prev), "Previous QSO - DL* (2)");
  // The matches have different calls: each row shows its own, right after the time.
  QTableView* grid = prev.Grid();
  const QAbstractItemModel* m = grid->model();
  int callColumn = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == "Call") callColumn = c;
  ASSERT_GE(callColumn, 0);
  EXPECT_FALSE(grid->isColumnHidden(callColumn));
  EXPECT_EQ(grid->horizontalHeader()->visualIndex(callColumn), 2);
  EXPECT_GT(grid->columnWidth(callColumn), grid->fontMetrics().horizontalAdvance("DL2YY"));
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->index(0, callColumn).data().toString(), "DL1XX");
  EXPECT_EQ(m->index(1, callColumn).data().toString(), "DL2YY");

  // The listing of one call while typing needs no call column.
  QTest::keyClicks(app.NewQSOWin().eCall(), "K1ABC");
  EXPECT_EQ(Caption(prev), "Previous QSO - K1ABC (1)");
  EXPECT_TRUE(grid->isColumnHidden(callColumn));
}

TEST_F(DeskLogCommands, ANewLogKeepsTheOwnStationAndTheContestOfTheLogBefore) {
  dir.Write("default.ini",
            "[General]\r\nContest=2\r\nBandLimit=1\r\n"
            "[StationConfigWin]\r\neCall=DL1ABC\r\neCountry=DL\r\neITU=14\r\neCQ=14\r\neCont=EU\r\n"
            "eState=B\r\ncb2=3\r\n");
  std::filesystem::create_directory(dir.File("logs"));
  const std::string path = dir.File("logs/new.qdk");
  {
    DeskApp app(&messages);
    StartDesk(app);
    const std::string contestName = app.Session().Contest.CurrentContest->Name;
    messages.Answers = {true};
    app.MainForm().Action("DeletelastQSO1")->trigger();
    ASSERT_EQ(app.Session().DeletedQSOs.size(), 1u);

    app.MainForm().ChooseLogFile = [&] { return std::optional<std::string>(path); };
    app.MainForm().Action("Newtest1")->trigger();
    const DeskSession& s = app.Session();
    EXPECT_EQ(s.LogFileName, path);
    EXPECT_TRUE(dir.Exists("logs/new.qdk"));
    EXPECT_TRUE(s.LogQSOs.empty());
    EXPECT_TRUE(s.DeletedQSOs.empty());
    EXPECT_EQ(app.QSOListWin().Grid()->model()->rowCount(), 1);  // one empty row
    EXPECT_EQ(s.Contest.ContestIniFileName, dir.File("logs/new.ini"));
    ASSERT_TRUE(s.Contest.CurrentContest);
    EXPECT_EQ(s.Contest.CurrentContest->Name, contestName);
    EXPECT_EQ(s.Contest.CurrentContest->BandLimit, 1);
    EXPECT_EQ(s.Contest.StationCFG.Call, "DL1ABC");
    EXPECT_EQ(s.Contest.StationCFG.State, "B");
    EXPECT_EQ(s.Contest.StationCFG.CatMode, "");  // the categories stay the new log's
    EXPECT_EQ(app.MainForm().windowTitle().toStdString(), "Quorva - DL1ABC - " + contestName);
    IniFile newIni(dir.File("logs/new.ini"));
    EXPECT_EQ(newIni.ReadString("StationConfigWin", "eCall", ""), "DL1ABC");
    EXPECT_EQ(newIni.ReadInteger("General", "Contest", -1), 2);
    EXPECT_EQ(IniFile(dir.File("quorva.ini")).ReadString("Form1", "eQSOFile", ""), path);
    EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
  }
  // The log before was left with its settings; the next start opens the new log.
  EXPECT_EQ(IniFile(dir.File("default.ini")).ReadString("StationConfigWin", "eCall", ""), "DL1ABC");
  EXPECT_EQ(Disk().size(), 2u);
  EXPECT_EQ(IniFile(dir.File("quorva.ini")).ReadString("Form1", "eQSOFile", ""), path);
}

TEST_F(DeskLogCommands, AnExistingLogComesWithItsOwnContestAndStation) {
  std::filesystem::create_directory(dir.File("logs"));
  const std::string path = dir.File("logs/cq.qdk");
  for (const char* call : {"UA9AA", "UA3BB"}) ASSERT_TRUE(AppendLogRecord(path, Contact(std::string("2_") + call, call)));
  dir.Write("logs/cq.ini", "[General]\r\nContest=1\r\n[StationConfigWin]\r\neCall=UA3AAA\r\neCountry=UA\r\n");
  DeskApp app(&messages);
  StartDesk(app);
  ASSERT_TRUE(app.MainForm().OpenLogFile(path));
  const DeskSession& s = app.Session();
  ASSERT_EQ(s.LogQSOs.size(), 2u);
  EXPECT_EQ(s.LogQSOs[0].Call, "UA9AA");
  EXPECT_EQ(app.QSOListWin().Grid()->model()->rowCount(), 2);
  EXPECT_EQ(s.Contest.StationCFG.Call, "UA3AAA");
  ContestSession other;  // the contest that index 1 stands for
  SetContest(other, s.ContestNames.at(1));
  ASSERT_TRUE(s.Contest.CurrentContest && other.CurrentContest);
  EXPECT_EQ(s.Contest.CurrentContest->Name, other.CurrentContest->Name);
  EXPECT_EQ(s.Contest.Scoring.Stat.lblTotalQSO, "2");
  EXPECT_EQ(IniFile(dir.File("logs/cq.ini")).ReadString("StationConfigWin", "eCall", ""), "UA3AAA");
}

// The contest chosen in the selection window, as the operator chooses it.
void ChooseContest(DeskApp& app, const std::string& name) {
  const auto& names = app.Session().ContestNames;
  const int index = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  ASSERT_LT(index, static_cast<int>(names.size())) << name;
  TContestSelectWin& select = app.ContestSelectWin();
  WhenModal(&select, [&] {
    select.lbContestList->setCurrentRow(index);
    select.bSelect->click();
  });
  app.MainForm().Contest1Click();
  ASSERT_TRUE(app.Session().Contest.CurrentContest);
  ASSERT_EQ(app.Session().Contest.CurrentContest->Name, name);
}

TEST_F(DeskLogCommands, ALogReopensUnderTheContestItWasLoggedInAndKeepsItsFile) {
  // The start-up log was never given a contest by hand: it runs under the first one.
  DeskApp app(&messages);
  StartDesk(app);
  DeskSession& s = app.Session();
  const std::string firstContest = s.Contest.CurrentContest->Name;
  const std::string bytes = dir.Read("default.qdk");
  const std::string score = s.Contest.Scoring.Stat.lblScore;
  ASSERT_NE(firstContest, kCqWpxCw);

  // Another log, put under another contest.
  std::filesystem::create_directory(dir.File("logs"));
  app.MainForm().ChooseLogFile = [&] { return std::optional<std::string>(dir.File("logs/wpx.qdk")); };
  app.MainForm().Action("Newtest1")->trigger();
  ASSERT_EQ(s.LogFileName, dir.File("logs/wpx.qdk"));
  ChooseContest(app, std::string(kCqWpxCw));

  app.MainForm().ChooseLogFile = [&] { return std::optional<std::string>(dir.File("default.qdk")); };
  app.MainForm().Action("Newtest1")->trigger();
  ASSERT_EQ(s.LogFileName, dir.File("default.qdk"));
  ASSERT_TRUE(s.Contest.CurrentContest);
  EXPECT_EQ(s.Contest.CurrentContest->Name, firstContest);
  EXPECT_EQ(dir.Read("default.qdk"), bytes);
  EXPECT_EQ(s.Contest.Scoring.Stat.lblScore, score);
  EXPECT_EQ(ReadContestChoice(IniFile(dir.File("default.ini"))).Contest, 0);
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

TEST_F(DeskLogCommands, AContestChangeThatRewritesTheLogKeepsTheFileBefore) {
  DeskApp app(&messages);
  StartDesk(app);
  std::filesystem::remove(dir.File("default.old"));
  const std::string bytes = dir.Read("default.qdk");
  ChooseContest(app, std::string(kCqWpxCw));
  // The multiplier texts follow the new contest; the log as it was stays beside it.
  ASSERT_NE(dir.Read("default.qdk"), bytes);
  ASSERT_TRUE(dir.Exists("default.old"));
  EXPECT_EQ(dir.Read("default.old"), bytes);
  EXPECT_EQ(Disk().size(), 3u);
  EXPECT_EQ(Disk().front().MultString, "DL1");
}

// The log deleted or cut short while the program runs: a save and an edit
// of an older contact go to memory only, the operator is told once the
// operation is done and, agreeing, gets the whole log written back.
TEST_F(DeskLogCommands, ALogDeletedOrCutShortWhileRunningIsWrittenBackWhole) {
  for (const bool deleted : {true, false}) {
    SCOPED_TRACE(deleted ? "deleted" : "cut short");
    RecordingMessages told;
    DeskApp app(&told);
    StartDesk(app);
    const std::string log = app.Session().LogFileName;
    ASSERT_EQ(log, dir.File("default.qdk"));
    std::filesystem::remove(dir.File("default.old"));  // what the start kept
    if (deleted) ASSERT_TRUE(std::filesystem::remove(log));
    else std::filesystem::resize_file(log, kQSORecordSize);

    TNewQSOWin& entry = app.NewQSOWin();
    entry.eCall()->setText(QStringLiteral("OK1AA"));
    entry.eRcvd()->setText(QStringLiteral("015"));
    entry.eSent()->setText(QStringLiteral("14"));
    ASSERT_TRUE(entry.bSaveClick());
    told.Answers = {false};  // the first offer is declined
    ASSERT_TRUE(WaitFor([&] { return told.Questions.size() == 1; }));
    EXPECT_NE(told.Questions[0].find("\"" + log + "\""), std::string::npos) << told.Questions[0];
    EXPECT_NE(told.Questions[0].find(deleted ? "deleted" : "cut short"), std::string::npos) << told.Questions[0];
    EXPECT_EQ(std::filesystem::exists(log), !deleted);
    if (!deleted) {
      EXPECT_EQ(std::filesystem::file_size(log), kQSORecordSize);
    }

    // The edit of the second contact must not land on whatever is record 2 now.
    TQSOData edited = app.Session().LogQSOs[1];
    WhenModalOpens<TEditQSOWin>([](TEditQSOWin& e) {
      e.findChild<QLineEdit*>(QStringLiteral("eCALL"))->setText(QStringLiteral("K1ABD"));
      QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    told.Answers = {true};
    ASSERT_TRUE(app.QSOListWin().EditQSORecord(edited));
    ASSERT_TRUE(WaitFor([&] { return told.Questions.size() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(log) && Disk().size() == 4; }));
    std::vector<std::string> calls;
    for (const TQSOData& q : Disk()) calls.push_back(q.Call);
    EXPECT_EQ(calls, (std::vector<std::string>{"DL1XX", "K1ABD", "DL2YY", "OK1AA"}));
    EXPECT_EQ(std::filesystem::exists(dir.File("default.old")), !deleted);
    EXPECT_TRUE(told.Errors.empty()) << told.Errors.front();
    app.MainForm().close();
    // The next round starts from the three contacts again.
    std::filesystem::remove(dir.File("default.old"));
    ASSERT_TRUE(RewriteLogFile(log, {Contact("1_DL1XX", "DL1XX"), Contact("1_K1ABC", "K1ABC"), Contact("1_DL2YY", "DL2YY")},
                               false));
  }
}

// What lets go of the log in memory (the program's end by its close box or
// Files > Exit, another log opened) first checks the file as the whole-log
// roads do: a log cut, deleted, replaced or written over by another program
// is offered the write-back, and Yes leaves the file equal to memory.
TEST_F(DeskLogCommands, ClosingOrOpeningAnotherLogOffersTheWriteBackOfAChangedLog) {
  for (const char* call : {"SP9AA", "OK1AB", "G3XYZ"})
    ASSERT_TRUE(AppendLogRecord(dir.File("default.qdk"), Contact(std::string("1_") + call, call)));
  const std::string name = dir.File("default.qdk");
  const std::string other = [] {
    TQSOData q = Contact("9_OTHER", "OTHER");
    const QSOBytes b = EncodeQSO(q);
    return std::string(reinterpret_cast<const char*>(b.data()), kQSORecordSize);
  }();
  const struct {
    const char* what;  // as the question words it
    std::function<void()> apply;
  } damages[] = {
      {"cut short", [&] { std::filesystem::resize_file(name, 2 * kQSORecordSize); }},
      {"deleted", [&] { ASSERT_TRUE(std::filesystem::remove(name)); }},
      {"replaced", [&] { ASSERT_TRUE(WriteFileAtomically(name, other)); }},
      {"written over",
       [&] {
         // Six records of another log in the same file, at the same size.
         std::string bytes;
         for (int i = 0; i < 6; ++i) bytes += other;
         const int fd = ::open(name.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         EXPECT_TRUE(WriteAllAt(fd, bytes.data(), bytes.size(), 0));
         ::close(fd);
       }},
  };
  const struct {
    const char* how;
    std::function<void(DeskApp&)> leave;
    const char* ifNo;  // what the question says a No costs
  } roads[] = {
      {"the close box", [](DeskApp& app) { app.MainForm().close(); }, "the program ends"},
      {"Files > Exit", [](DeskApp& app) { app.MainForm().Action("Exit1")->trigger(); }, "the program ends"},
      {"another log", [&](DeskApp& app) { EXPECT_TRUE(app.MainForm().OpenLogFile(dir.File("other.qdk"))); },
       "the other log is opened"},
  };
  const std::string start = dir.Read("default.qdk");
  for (const auto& road : roads)
    for (const auto& damage : damages) {
      SCOPED_TRACE(std::string(road.how) + ", " + damage.what);
      dir.Write("default.qdk", start);
      ASSERT_TRUE(IniFile(dir.File("quorva.ini")).WriteString("Form1", "eQSOFile", name));
      std::filesystem::remove(dir.File("default.old"));
      RecordingMessages told;
      DeskApp app(&told);
      StartDesk(app);
      ASSERT_EQ(app.Session().LogQSOs.size(), 6u);
      const TQSODataArr memory = app.Session().LogQSOs;
      damage.apply();
      told.Answers = {true};
      road.leave(app);
      ASSERT_EQ(told.Questions.size(), 1u);
      EXPECT_NE(told.Questions[0].find("\"" + name + "\""), std::string::npos) << told.Questions[0];
      EXPECT_NE(told.Questions[0].find(damage.what), std::string::npos) << told.Questions[0];
      EXPECT_NE(told.Questions[0].find(road.ifNo), std::string::npos) << told.Questions[0];
      EXPECT_TRUE(Disk() == memory);
      EXPECT_EQ(CheckLogFile(name), LogFileChange::None);
      EXPECT_TRUE(told.Errors.empty()) << told.Errors.front();
      app.MainForm().close();
      EXPECT_EQ(told.Questions.size(), 1u) << "asked again";
    }
}

// A No lets the log go as asked; a write-back that fails keeps the program
// and the log in memory, so that nothing is lost unasked.
TEST_F(DeskLogCommands, AFailedWriteBackAtTheCloseKeepsTheProgramOpen) {
  const std::string name = dir.File("default.qdk");
  {
    RecordingMessages told;
    DeskApp app(&told);
    StartDesk(app);
    std::filesystem::resize_file(name, kQSORecordSize);
    told.Answers = {false};
    app.MainForm().close();
    EXPECT_EQ(told.Questions.size(), 1u);
    EXPECT_FALSE(app.MainForm().isVisible());
    EXPECT_EQ(std::filesystem::file_size(name), kQSORecordSize);
  }
  // A folder in the log's place takes no file.
  RecordingMessages told;
  DeskApp app(&told);
  StartDesk(app);
  const TQSODataArr memory = app.Session().LogQSOs;
  ASSERT_TRUE(std::filesystem::remove(name));
  std::filesystem::create_directory(name);
  told.Answers = {true};
  app.MainForm().close();
  EXPECT_EQ(told.Questions.size(), 1u);
  EXPECT_EQ(told.Errors.size(), 1u);
  EXPECT_TRUE(app.MainForm().isVisible()) << "the program ended without its log";
  EXPECT_EQ(app.Session().LogQSOs, memory);
  told.Answers = {true};
  EXPECT_FALSE(app.MainForm().OpenLogFile(dir.File("other.qdk")));
  EXPECT_EQ(told.Errors.size(), 2u);
  EXPECT_EQ(app.Session().LogFileName, name);
  // Room again: the write-back goes through and the program ends.
  std::filesystem::remove(name);
  told.Answers = {true};
  app.MainForm().close();
  EXPECT_FALSE(app.MainForm().isVisible());
  EXPECT_TRUE(Disk() == memory);
}

// The program's own boxes as the operator meets them: each box in the order
// it opened, and every box that opened over another one still shown. A box
// is answered once it has been seen twice, so that a box coming at once over
// it is caught: questions of the roads Yes, the write-back No, errors OK.
class BoxesMet {
 public:
  BoxesMet() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(5);
  }
  std::vector<std::string> opened;   // "error: ..." or "question: ..."
  std::vector<std::string> covering;  // boxes opened over another one
  bool Met(const std::string& part) const {
    return std::any_of(opened.begin(), opened.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
  }

 private:
  static std::string Kind(const QMessageBox& b) {
    return std::string(b.icon() == QMessageBox::Critical ? "error: " : "question: ") + b.text().toStdString();
  }
  void Look() {
    std::vector<QMessageBox*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) shown.push_back(b);
    for (QMessageBox* b : shown)
      if (!sightings_.contains(b)) {
        opened.push_back(Kind(*b));
        if (shown.size() > 1) covering.push_back(Kind(*b));
      }
    std::map<QMessageBox*, int> now;
    for (QMessageBox* b : shown) now[b] = sightings_[b] + 1;
    sightings_ = now;
    auto* top = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!top || sightings_[top] < 2) return;
    QAbstractButton* answer = top->button(QMessageBox::Ok);
    if (!answer)
      answer = top->button(top->text().contains("Write the whole log in memory") ? QMessageBox::No : QMessageBox::Yes);
    if (answer) answer->click();
  }
  QTimer timer_;
  std::map<QMessageBox*, int> sightings_;
};

// A road refused on a log cut by another program shows why first, and the
// write-back question only once that box is answered, never over it.
TEST_F(DeskLogCommands, ARefusalIsShownBeforeTheWriteBackQuestionNotUnderIt) {
  const struct {
    const char* road;
    const char* refusal;  // what the refusal says
    std::function<void(DeskApp&)> run;
  } roads[] = {
      {"Clear log", "The log could not be cleared", [](DeskApp& app) { app.MainForm().Action("Clearlog1")->trigger(); }},
      {"Update", "The log was not updated", [](DeskApp& app) { app.ContestStatWin().Button1Click(); }},
      {"deletion", "The contact was not deleted", [](DeskApp& app) { app.QSOListWin().DeleteQSOAt(0); }},
      {"Sinhronize!", "The logs were not synchronised",
       [](DeskApp& app) { app.MainForm().Action("Sinhronize1")->trigger(); }},
  };
  const std::string start = dir.Read("default.qdk");
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    dir.Write("default.qdk", start);
    ScriptedServer server;
    dir.Write("quorva.ini", server.MainIni());
    DeskApp app(nullptr);  // the program's own boxes
    StartDesk(app);
    // Logged in to a server (for "Sinhronize!"; the other roads do not care).
    app.Team().SyncPort = server.syncListener.serverPort();
    app.MainForm().Action("Networkmode1")->trigger();
    app.MainForm().Action("Connecttoserver1")->trigger();
    ASSERT_TRUE(server.WaitPeer());
    ASSERT_TRUE(server.WaitReceived(1));
    TNetMessage ok = server.received[0];
    ok.SetCmd("L#OK");
    server.Send(ok);
    ASSERT_TRUE(server.WaitReceived(3));
    // The synchronisation the connection begins with is over before the file is cut.
    ASSERT_TRUE(WaitFor([&] { return !app.Team().Synchronizing() && !app.Team().Net().Merging(); }));

    BoxesMet boxes;
    std::filesystem::resize_file(dir.File("default.qdk"), kQSORecordSize);
    road.run(app);
    ASSERT_TRUE(WaitFor([&] { return boxes.Met("Write the whole log in memory"); }));
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(boxes.covering.empty()) << boxes.covering.front();
    // The reason first, the question after it.
    std::vector<std::string> kinds;
    for (const std::string& b : boxes.opened) kinds.push_back(b.substr(0, b.find(':')));
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[kinds.size() - 2], "error");
    EXPECT_EQ(kinds.back(), "question");
    EXPECT_NE(boxes.opened[kinds.size() - 2].find(road.refusal), std::string::npos) << boxes.opened[kinds.size() - 2];
    EXPECT_EQ(app.Session().LogQSOs.size(), 3u);
    EXPECT_EQ(std::filesystem::file_size(dir.File("default.qdk")), kQSORecordSize);
    app.MainForm().Action("Networkmode1")->trigger();
    // Closing asks again (answered No): the file is left as it is.
    app.MainForm().close();
  }
}

TEST_F(DeskLogCommands, ALogThatCannotBeReadLeavesTheLogInUse) {
  std::filesystem::create_directory(dir.File("notalog"));
  DeskApp app(&messages);
  StartDesk(app);
  const TQSODataArr log = app.Session().LogQSOs;
  const std::string name = app.Session().LogFileName;
  EXPECT_FALSE(app.MainForm().OpenLogFile(dir.File("notalog")));
  EXPECT_EQ(messages.Errors.size(), 1u);
  EXPECT_EQ(app.Session().LogFileName, name);
  EXPECT_EQ(app.Session().LogQSOs, log);
  EXPECT_EQ(app.Session().Contest.ContestIniFileName, dir.File("default.ini"));
  EXPECT_EQ(app.QSOListWin().Grid()->model()->rowCount(), 3);
}

TEST_F(DeskLogCommands, ALogNameTypedWithoutExtensionGetsTheLogExtension) {
  DeskApp app(&messages);
  StartDesk(app);
  // Through the program's own file dialog: the name is typed, the dialog accepted.
  bool shown = false;
  auto* timer = new QTimer(&app.MainForm());
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    shown = true;
    EXPECT_EQ(dialog->defaultSuffix(), "qdk");
    EXPECT_TRUE(dialog->nameFilters().front().contains("*.qdk"));
    dialog->selectFile(QString::fromStdString(dir.File("contest1")));
    static_cast<QDialog*>(dialog)->accept();
  });
  timer->start();
  app.MainForm().Action("Newtest1")->trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(app.Session().LogFileName, dir.File("contest1.qdk"));
  EXPECT_TRUE(dir.Exists("contest1.qdk"));
  EXPECT_TRUE(dir.Exists("contest1.ini"));
  EXPECT_FALSE(dir.Exists("contest1.dat"));

  // A name given another way gets it too; an existing file is opened as it is named.
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("contest2")));
  EXPECT_EQ(app.Session().LogFileName, dir.File("contest2.qdk"));
  dir.Write("plain", "");
  ASSERT_TRUE(app.MainForm().OpenLogFile(dir.File("plain")));
  EXPECT_EQ(app.Session().LogFileName, dir.File("plain"));
  EXPECT_TRUE(messages.Errors.empty()) << messages.Errors.front();
}

}  // namespace
