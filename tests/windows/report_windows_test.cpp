// The report preview with its saving, and the Cabrillo dialog that fills it.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>

#include "desk_fixture.h"
#include "engine/clock.h"
#include "engine/file_rewrites.h"
#include "engine/ini_file.h"
#include "windows/cabrillo_win.h"
#include "reports/cabrillo_reader.h"
#include "reports/operator_info.h"
#include "engine/contest_names.h"
#include "windows/operators_win.h"
#include "windows/report_preview_win.h"
#include "windows/standard_report_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

// Answers the save dialog and remembers what it was offered.
class FakeChooser : public ReportFileChooser {
 public:
  // Records each proposed name, the default extension and the filter index, then returns Answer. A
  // nullopt answer plays the operator cancelling the dialog.
  std::optional<std::string> ChooseSaveFile(QWidget*, const std::string& proposed, const std::string& defaultExt,
                                            int filterIndex) override {
    Proposed.push_back(proposed);
    Ext = defaultExt;
    Index = filterIndex;
    return Answer;
  }
  std::optional<std::string> Answer;
  std::vector<std::string> Proposed;
  std::string Ext;
  int Index = 0;
};

// One contact with fixed values. Freq is in Hz, so 14025600 prints as "14025" in the QSO line, and
// "14:07" prints as "1407".
TQSOData Contact() {
  TQSOData q;
  q.QSOId = "1_60123456";
  q.QSODate = EncodeDateTime(2026, 3, 7);
  q.QSOTime = "14:07";
  q.Call = "DL1ABC";
  q.Band = "20m";
  q.Mode = "CW";
  q.Freq = 14025600;
  q.RSTSent = "599";
  q.SentExch = "15";
  q.RSTRcvd = "599";
  q.RcvdExch = "14";
  q.Points = 1;
  return q;
}

class ReportWindows : public ::testing::Test {
 protected:
  // A Cabrillo-capable contest with the station's categories already set, so the dialog prefills
  // them. The preview gets the fake chooser, so no save opens a real file dialog.
  void SetUp() override {
    auto contest = std::make_shared<TContest>();
    contest->Name = "Test contest";
    contest->CabrilloName = "TEST-CONTEST";
    contest->CabrilloFormat = 1;
    session.CurrentContest = contest;
    session.StationCFG.Call = "UA9XYZ/P";
    session.StationCFG.CatOperator = "SINGLE-OP";
    session.StationCFG.CatBand = "ALL";
    session.StationCFG.CatMode = "CW";
    session.StationCFG.CatPower = "HIGH";
    log = {Contact()};
    preview.SetFileChooser(&chooser);
  }
  std::unique_ptr<TCabrilloWin> MakeCabrillo() {
    // The claimed-score callback always gives 1800, which shows up as CLAIMED-SCORE.
    return std::make_unique<TCabrilloWin>(session, log, plan, [] { return 1800; }, preview, ini, messages);
  }

  // Members are built in declaration order, so App() runs before preview, the first widget, is
  // constructed.
  QApplication& app = App();  // before the first window
  PreparedDir dir{Prepare{false, false, false}};
  IniFile ini{dir.File("quorva.ini")};
  ContestSession session;
  TQSODataArr log;
  BandPlanState plan;
  RecordingMessages messages;
  FakeChooser chooser;
  // The callsign callback reads the station call at save time. That is where the proposed file
  // name comes from: "UA9XYZ/P" is offered as "UA9XYZ-P".
  TReportPreviewWin preview{messages, [this] { return session.StationCFG.Call; }};
};

TEST_F(ReportWindows, GenerateFillsThePreviewWithTheCabrilloLog) {
  auto cab = MakeCabrillo();
  std::vector<std::string> shown;
  // The inner WhenModal runs once Button1 has built the report and opened the preview modally. It
  // captures the lines and rejects the preview, and then the Cabrillo dialog closes.
  WhenModal(cab.get(), [&] {
    EXPECT_EQ(cab->eCall()->text(), QStringLiteral("UA9XYZ/P"));
    EXPECT_EQ(cab->cbOperators()->currentText(), QStringLiteral("SINGLE-OP"));
    cab->eCall()->setText(QStringLiteral("UA9XYZ"));
    cab->eName()->setText(QStringLiteral("Ivan"));
    cab->cbARRL()->setEditText(QStringLiteral("DX"));
    cab->mAddress()->setPlainText(QStringLiteral("Lenina 1"));
    WhenModal(&preview, [&] {
      shown = preview.Lines();
      preview.reject();
    });
    cab->Button1()->click();
  });
  cab->ShowCabrilloDialog();

  // CALLSIGN and the QSO line use the call typed in the dialog, not the station's /P call. The
  // location comes from the cbARRL combo. The QSO fields are padded to fixed widths.
  const std::vector<std::string> expected = {
      "START-OF-LOG: 3.0",
      "CONTEST: TEST-CONTEST",
      "CREATED-BY: Quorva v.1.0",
      "CALLSIGN: UA9XYZ",
      "CATEGORY-OPERATOR: SINGLE-OP",
      "CATEGORY-BAND: ALL",
      "CATEGORY-MODE: CW",
      "CATEGORY-POWER: HIGH",
      "LOCATION: DX",
      "CLAIMED-SCORE: 1800",
      "NAME: Ivan",
      "ADDRESS: Lenina 1",
      "QSO: 14025 CW 2026-03-07 1407 UA9XYZ        599 15     DL1ABC        599 14",
      "END-OF-LOG:",
  };
  EXPECT_EQ(shown, expected);
  // A Cabrillo report proposes the "cbr" extension and filter 1.
  EXPECT_EQ(preview.DefaultExt(), "cbr");
  EXPECT_EQ(preview.FilterIndex(), 1);
  EXPECT_TRUE(messages.Errors.empty());
  // Closed, the report holds nothing more.
  EXPECT_TRUE(cab->GeneratedLines().empty());
  EXPECT_TRUE(preview.Lines().empty());

  // The name and address come back next time; the call follows the station.
  auto again = MakeCabrillo();
  // Prefill reads the answers stored in the settings by the previous Generate.
  again->Prefill();
  EXPECT_EQ(again->eName()->text(), QStringLiteral("Ivan"));
  EXPECT_EQ(again->Answers().Address, std::vector<std::string>{"Lenina 1"});
  EXPECT_EQ(again->eCall()->text(), QStringLiteral("UA9XYZ/P"));
}

// Generated and saved from the preview as an operator does it: the file's
// first bytes are START-OF-LOG, the lines end at their last field, and the
// Russian contests' block keeps the operators typed in the dialog.
TEST_F(ReportWindows, GeneratedAndSavedTheFilePassesACabrilloReader) {
  session.CurrentContest->Name = std::string(kRusCupCw);
  auto cab = MakeCabrillo();
  // AskAdditionalInfo plays the additional-information dialog with no operators, supplying the
  // block built for this log.
  cab->AskAdditionalInfo = [this] { return std::optional<std::string>(BuildAdditionalInfo({}, log)); };
  chooser.Answer = dir.File("cup.cbr");
  WhenModal(cab.get(), [&] {
    cab->eOperators()->setText(QStringLiteral("UA9XYZ RA9ABC"));
    WhenModal(&preview, [&] {
      // Saves through the fake chooser to cup.cbr while the preview is open.
      EXPECT_TRUE(preview.SpeedButton1Click());
      preview.reject();
    });
    cab->Button1()->click();
  });
  cab->ShowCabrilloDialog();
  const std::string bytes = dir.Read("cup.cbr");
  EXPECT_TRUE(bytes.starts_with("START-OF-LOG: 3.0\r\n")) << bytes;
  // The reader helper finds no problem in the saved file, with the CLAIMED QSO TOTAL header named
  // as allowed.
  EXPECT_EQ(test::CabrilloFileProblems(bytes, 8, {"CLAIMED QSO TOTAL"}), std::vector<std::string>{}) << bytes;
  EXPECT_NE(bytes.find("\r\nOPERATORS: UA9XYZ RA9ABC\r\n"), std::string::npos) << bytes;
}

TEST_F(ReportWindows, CancelGeneratesNothing) {
  auto cab = MakeCabrillo();
  bool previewShown = false;
  // finished fires only if the preview was shown and then closed.
  QObject::connect(&preview, &QDialog::finished, [&] { previewShown = true; });
  WhenModal(cab.get(), [&] { cab->Button2()->click(); });
  cab->ShowCabrilloDialog();
  EXPECT_FALSE(previewShown);
  EXPECT_TRUE(cab->GeneratedLines().empty());

  // A contest that asks for its operators block: cancelling that question
  // leaves the dialog open with nothing built.
  session.CurrentContest->Name = "Кубок России телефоном";
  cab->AskAdditionalInfo = [] { return std::nullopt; };
  EXPECT_FALSE(cab->Button1Click());
  EXPECT_TRUE(cab->GeneratedLines().empty());
  cab->AskAdditionalInfo = [] { return std::optional<std::string>("OPERATORS: UA9XYZ"); };
  ASSERT_TRUE(cab->Button1Click());
  EXPECT_NE(std::find(cab->GeneratedLines().begin(), cab->GeneratedLines().end(), "OPERATORS: UA9XYZ"),
            cab->GeneratedLines().end());
}

TEST_F(ReportWindows, CombosOfTheRussianCupsOfferMore) {
  auto cab = MakeCabrillo();
  // FormActivate refills the combos for the current contest. The second call, for a Russian cup,
  // adds two band entries and keeps the text typed in the combo.
  cab->FormActivate();
  const int plain = cab->cbBands()->count();
  session.CurrentContest->Name = "Кубок России телеграфом";
  cab->cbBands()->setEditText(QStringLiteral("typed"));
  cab->FormActivate();
  EXPECT_EQ(cab->cbBands()->count(), plain + 2);
  EXPECT_EQ(cab->cbBands()->currentText(), QStringLiteral("typed"));
}

TEST_F(ReportWindows, SaveWritesOemTextWithCrLf) {
  // The second line holds a CR LF, so the saved file and Lines() show it as two lines.
  preview.SetLines({"START-OF-LOG: 3.0", "Привет\r\nмир"});
  // The operator's edits are what is saved.
  preview.Memo1()->appendPlainText(QStringLiteral("END-OF-LOG:"));
  chooser.Answer = dir.File("log.cbr");
  preview.SetFileType("cbr", 1);
  messages.Answers = {true, true};  // saved with the changes, twice
  EXPECT_TRUE(preview.SpeedButton1Click());
  // The '/' of the station call becomes '-' in the proposed name.
  EXPECT_EQ(chooser.Proposed.front(), "UA9XYZ-P");
  EXPECT_EQ(chooser.Ext, "cbr");
  EXPECT_EQ(chooser.Index, 1);
  // The Cyrillic text is written one byte per letter in the OEM code page, every line ends in CR
  // LF, and the appended line is saved too.
  EXPECT_EQ(dir.Read("log.cbr"),
            "START-OF-LOG: 3.0\r\n\x8f\xe0\xa8\xa2\xa5\xe2\r\n\xac\xa8\xe0\r\nEND-OF-LOG:\r\n");
  EXPECT_TRUE(messages.Errors.empty());
  // The text stays readable after the save.
  EXPECT_EQ(preview.Lines()[1], "Привет");

  // The file chosen is offered again.
  preview.SpeedButton1()->click();
  // The second save proposes the file chosen by the first.
  EXPECT_EQ(chooser.Proposed.back(), dir.File("log.cbr"));
}

// The preview by keyboard: Tab leaves the text for "Save", Alt+S saves; a
// text changed by hand is saved as changed only when the operator says so.
TEST_F(ReportWindows, ThePreviewSavesByKeyboardAndAsksBeforeSavingAChangedText) {
  preview.SetLines({"START-OF-LOG: 3.0", "END-OF-LOG:"});
  chooser.Answer = dir.File("keys.cbr");
  int tabbed = 0;
  QString savedText;
  WhenModal(&preview, [&] {
    (void)QTest::qWaitForWindowActive(&preview, 1000);
    preview.Memo1()->setFocus();
    QTest::keyClick(preview.Memo1(), Qt::Key_Tab);
    // Counted rather than asserted, so a failed Tab shows as a wrong count after the dialog has
    // closed.
    if (QApplication::focusWidget() == preview.SpeedButton1()) ++tabbed;
    preview.Memo1()->setFocus();
    QTest::keyClick(preview.windowHandle(), Qt::Key_S, Qt::AltModifier);  // as the window system delivers it
    (void)WaitFor([&] { return !chooser.Proposed.empty(); }, 1000);       // a button's letter clicks it shortly after
    savedText = preview.Memo1()->toPlainText();
    preview.reject();
  });
  preview.exec();
  EXPECT_EQ(tabbed, 1);
  // The editor joins lines with "\n"; only the file gets CR LF.
  EXPECT_EQ(savedText, QStringLiteral("START-OF-LOG: 3.0\nEND-OF-LOG:"));
  ASSERT_EQ(chooser.Proposed.size(), 1u) << "Alt+S did not save";
  EXPECT_EQ(dir.Read("keys.cbr"), "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n");
  // The text was not changed by hand, so nothing is asked.
  EXPECT_TRUE(messages.Questions.empty());

  // Changed by hand: asked first; "No" saves nothing.
  preview.Memo1()->appendPlainText(QStringLiteral("X"));
  chooser.Answer = dir.File("changed.cbr");
  messages.Answers = {false};
  // Answering No makes the save return false before the chooser is asked, so Proposed stays at one
  // entry.
  EXPECT_FALSE(preview.SpeedButton1Click());
  EXPECT_EQ(messages.Questions.size(), 1u);
  EXPECT_FALSE(dir.Exists("changed.cbr"));
  EXPECT_EQ(chooser.Proposed.size(), 1u);
}

// A long report shows its first lines at once and takes in the rest while
// the window runs, read-only until then; what is saved is the whole report,
// also when the save comes before the last slice.
TEST_F(ReportWindows, ALongReportComesInSlices) {
  std::vector<std::string> lines;
  std::string expected;
  // 5000 lines are more than the first slice, so the text comes in over several event-loop passes.
  for (int i = 0; i < 5000; ++i) {
    lines.push_back("QSO: " + std::to_string(i));
    expected += lines.back() + "\r\n";
  }
  preview.SetLines(lines);
  EXPECT_LT(preview.Memo1()->document()->blockCount(), 5000);
  EXPECT_TRUE(preview.Memo1()->isReadOnly());
  chooser.Answer = dir.File("early.cbr");
  // A save before the last slice writes all 5000 lines from the held report, not the partial text
  // on screen.
  EXPECT_TRUE(preview.SpeedButton1Click());
  EXPECT_TRUE(dir.Read("early.cbr") == expected);

  preview.SetLines(lines);
  // WaitFor pumps events until the last slice arrives, which lifts the read-only state.
  ASSERT_TRUE(WaitFor([&] { return !preview.Memo1()->isReadOnly(); }));
  EXPECT_EQ(preview.Memo1()->document()->blockCount(), 5000);
  EXPECT_TRUE(preview.Lines() == lines);
  // Touched up, the text is what is saved.
  preview.Memo1()->appendPlainText(QStringLiteral("END-OF-LOG:"));
  chooser.Answer = dir.File("late.cbr");
  messages.Answers = {true};
  EXPECT_TRUE(preview.SpeedButton1Click());
  // The appended line after a finished load counts as a hand edit, so the save asks first; the
  // answer Yes writes the edited text.
  EXPECT_TRUE(dir.Read("late.cbr") == expected + "END-OF-LOG:\r\n");
}

// Closed however it was shown, also before the last slice came in, the
// preview keeps nothing of the report, and nothing more comes in after.
TEST_F(ReportWindows, AClosedPreviewHoldsNoReport) {
  std::vector<std::string> lines;
  for (int i = 0; i < 5000; ++i) lines.push_back("QSO: " + std::to_string(i));
  preview.SetLines(lines);
  preview.show();
  ASSERT_TRUE(preview.Memo1()->isReadOnly());  // still coming in
  // Escape closes the preview while slices are still pending.
  QTest::keyClick(&preview, Qt::Key_Escape);
  EXPECT_FALSE(preview.isVisible());
  // qWait runs the event loop, so a slice left pending would land now; the text must stay empty.
  QTest::qWait(50);
  EXPECT_TRUE(preview.Memo1()->toPlainText().isEmpty());
  EXPECT_TRUE(preview.Lines().empty());
  // Closing also lifts the read-only state, so the next report starts editable.
  EXPECT_FALSE(preview.Memo1()->isReadOnly());
}

// Generate keeps every answer of the dialog in one rewrite of the settings.
TEST_F(ReportWindows, GenerateWritesTheSettingsOnce) {
  auto cab = MakeCabrillo();
  cab->Prefill();
  cab->eName()->setText(QStringLiteral("Ivan"));
  // FileRewrites watches the directory and counts writes per file name.
  test::FileRewrites settings(dir.Path());
  ASSERT_TRUE(settings.Watching());
  ASSERT_TRUE(cab->Button1Click());
  // Take returns the number of rewrites of quorva.ini seen since watching began.
  const int rewrites = settings.Take("quorva.ini");
  EXPECT_EQ(rewrites, 1);
  EXPECT_EQ(IniFile(dir.File("quorva.ini")).ReadString("CabrilloWin", "eName"), "Ivan");
}

TEST_F(ReportWindows, CharacterWithoutOemFormIsReported) {
  // The Greek letter has no form in the OEM code page: it is written as "?", one error is
  // reported, and the in-memory text stays unchanged.
  preview.SetLines({"Δ 5"});
  chooser.Answer = dir.File("log.all");
  EXPECT_TRUE(preview.SpeedButton1Click());
  EXPECT_EQ(dir.Read("log.all"), "? 5\r\n");
  ASSERT_EQ(messages.Errors.size(), 1u);
  EXPECT_NE(messages.Errors[0].find("866"), std::string::npos);
  EXPECT_EQ(preview.Lines(), std::vector<std::string>{"Δ 5"});
}

// Contacts with an empty sent exchange (an own State left empty) make lines
// readers cannot take: Generate asks first, and No keeps the dialog open.
TEST_F(ReportWindows, GenerateWarnsAboutAnEmptySentExchange) {
  // A single space counts as an empty sent exchange.
  log[0].SentExch = " ";
  auto cab = MakeCabrillo();
  EXPECT_FALSE(cab->Button1Click());
  ASSERT_EQ(messages.Questions.size(), 1u);
  // The question gives how many contacts have an empty sent exchange, here 1. With no answer
  // queued, Generate stops.
  EXPECT_NE(messages.Questions[0].find("sent exchange is empty in 1"), std::string::npos) << messages.Questions[0];

  messages.Answers = {true};
  // Yes builds anyway, and the question is asked again on every Generate while the exchange stays
  // empty.
  EXPECT_TRUE(cab->Button1Click());
  EXPECT_EQ(messages.Questions.size(), 2u);

  // With a real sent exchange, Generate asks nothing.
  log[0].SentExch = "15";
  EXPECT_TRUE(cab->Button1Click());
  EXPECT_EQ(messages.Questions.size(), 2u) << "nothing to warn about";
}

TEST_F(ReportWindows, CancelOrFailureWritesNothing) {
  // Counts every entry under the directory, to show that neither failure leaves a file behind.
  auto files = [&] {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) ++n;
    return n;
  };
  const std::size_t before = files();
  preview.SetLines({"line"});
  chooser.Answer = std::nullopt;
  // A cancelled chooser returns false, keeps no file name and reports no error.
  EXPECT_FALSE(preview.SpeedButton1Click());
  EXPECT_EQ(files(), before);
  EXPECT_TRUE(preview.FileName().empty());
  EXPECT_TRUE(messages.Errors.empty());

  // A path inside a directory that does not exist cannot be written. The single error names the
  // path, and the report lines are kept.
  chooser.Answer = dir.File("missing/log.cbr");
  EXPECT_FALSE(preview.SpeedButton1Click());
  ASSERT_EQ(messages.Errors.size(), 1u);
  EXPECT_NE(messages.Errors[0].find("missing/log.cbr"), std::string::npos);
  EXPECT_EQ(preview.Lines(), std::vector<std::string>{"line"});
}

// Builds the standard report window with fixed counts: 1800 points claimed and one different call.
std::unique_ptr<TStandardReportWin> MakeReportWin(ContestSession& session, const TQSODataArr& log,
                                                  TReportPreviewWin& preview, OperatorMessages& messages) {
  StandardReportCounts counts;
  counts.ClaimedScore = [] { return 1800; };
  counts.DifferentCalls = [] { return 1; };
  return std::make_unique<TStandardReportWin>(session, log, std::move(counts), preview, messages);
}

TEST_F(ReportWindows, OperatorsListKeepsWhatTheDialogDoesNotEdit) {
  // The stored operator carries Born and Cat, fields the operator dialog does not edit.
  TOperatorInfo born;
  born.Name = "Petr";
  born.Call = "UA9AAA";
  born.Born = "1970";
  born.Cat = "A";
  {
    IniFile file(OperatorsFileName());
    ASSERT_TRUE(SaveOperators(file, {born}));
  }
  auto win = MakeReportWin(session, log, preview, messages);
  ASSERT_EQ(win->lbOperators()->count(), 1);

  // Nothing selected: Edit and Remove do nothing.
  win->lbOperators()->setCurrentRow(-1);
  // Fails the test if the edit dialog is asked for at all.
  win->EditOperator = [](const TOperatorInfo&) -> std::optional<TOperatorInfo> {
    ADD_FAILURE() << "asked without a selection";
    return std::nullopt;
  };
  win->EditButtonClick();
  win->RemoveButtonClick();
  ASSERT_EQ(win->Operators().size(), 1u);

  TOperatorInfo typed;
  typed.Name = "Ivan";
  typed.LastName = "Petrov";
  typed.Call = "UA9XYZ";
  typed.Born = "1999";  // not one of the dialog's fields
  win->EditOperator = [&](const TOperatorInfo&) { return std::optional<TOperatorInfo>(typed); };
  win->AddButtonClick();
  ASSERT_EQ(win->Operators().size(), 2u);
  // Add keeps only the dialog's fields, so the typed Born is dropped.
  EXPECT_EQ(win->Operators()[1].Born, "");
  EXPECT_EQ(win->lbOperators()->item(1)->text().toStdString(), OperatorListLine(win->Operators()[1]));

  win->lbOperators()->setCurrentRow(0);
  win->EditButtonClick();
  EXPECT_EQ(win->Operators()[0].Name, "Ivan");
  // Edit takes the name from the dialog but keeps the stored Born and Cat.
  EXPECT_EQ(win->Operators()[0].Born, "1970");
  EXPECT_EQ(win->Operators()[0].Cat, "A");

  win->lbOperators()->setCurrentRow(1);
  win->RemoveButtonClick();
  ASSERT_EQ(win->Operators().size(), 1u);
  // The file follows the list.
  const IniFile file(OperatorsFileName());
  // After the last change the operators file matches the list.
  EXPECT_EQ(LoadOperators(file), win->Operators());
}

TEST_F(ReportWindows, ListingAndSummaryGoToThePreview) {
  auto win = MakeReportWin(session, log, preview, messages);
  std::vector<std::string> shown;
  // Arms a capture of the next modal preview: it stores the lines and rejects.
  auto capture = [&] {
    WhenModal(&preview, [&] {
      shown = preview.Lines();
      preview.reject();
    });
  };
  win->Prefill();
  win->eClass()->setText(QStringLiteral("SO"));
  capture();
  // Button4 gives the listing, with the "all" extension and filter 2. Button6 gives the summary,
  // with "sum" and filter 3.
  win->Button4()->click();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Contest: Test contest");
  EXPECT_EQ(shown[1], "Callsign: UA9XYZ/P");
  EXPECT_EQ(preview.DefaultExt(), "all");
  EXPECT_EQ(preview.FilterIndex(), 2);
  // The listing shown is exactly what BuildQSOReport returns.
  EXPECT_EQ(shown, win->BuildQSOReport());

  capture();
  win->Button6()->click();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Claimed Score: 1800 points"), shown.end());
  EXPECT_EQ(preview.DefaultExt(), "sum");
  EXPECT_EQ(preview.FilterIndex(), 3);
}

// The RDA question takes the masked, upper-case form: a typed "mo12" goes
// into the summary sheet as MO-12.
TEST_F(ReportWindows, SummaryAsksTheRdaInItsMaskedForm) {
  // RDXC with a station in UA makes the summary ask for the RDA. The queued input answers it.
  session.CurrentContest->Name = std::string(kRdxc);
  session.StationCFG.Country = "UA";
  auto win = MakeReportWin(session, log, preview, messages);
  win->Prefill();
  messages.Inputs = {std::string("mo12")};
  std::vector<std::string> shown;
  WhenModal(&preview, [&] {
    shown = preview.Lines();
    preview.reject();
  });
  win->Button6()->click();
  // The RDA line is padded with spaces so its colon lines up.
  EXPECT_NE(std::find(shown.begin(), shown.end(), "                RDA : MO-12"), shown.end());
  ASSERT_FALSE(messages.Questions.empty());
  EXPECT_EQ(messages.Questions.back(), "Enter your RDA number:");
}

TEST_F(ReportWindows, OperatorDialogCutsFieldsToTheirCapacity) {
  // Ask(&op) prefills the fields from op. A 25-character name comes back cut to 20, and Born is
  // returned unchanged.
  TOperatorsWin dialog;
  TOperatorInfo op;
  op.Name = "Ivan";
  op.Born = "1970";
  WhenModal(&dialog, [&] {
    EXPECT_EQ(dialog.eBorn()->text(), QStringLiteral("1970"));
    dialog.eName()->setText(QString(25, QLatin1Char('N')));
    dialog.eCall()->setText(QStringLiteral("UA9XYZ"));
    dialog.accept();
  });
  const std::optional<TOperatorInfo> typed = dialog.Ask(&op);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->Name, std::string(20, 'N'));
  EXPECT_EQ(typed->Call, "UA9XYZ");
  EXPECT_EQ(typed->Born, "1970");

  WhenModal(&dialog, [&] { dialog.reject(); });
  // Rejected, Ask returns nothing; with nullptr there is no record to prefill.
  EXPECT_FALSE(dialog.Ask(nullptr));
}

TEST_F(ReportWindows, RussianCupAsksForItsOperatorsBeforeTheLog) {
  std::deque<std::optional<TOperatorInfo>> answers;
  // The editor callback takes the answers in order. The nullopt plays a cancelled dialog, and that
  // press adds nothing.
  TCabrilloRusWin rus(log, [&](const TOperatorInfo*) {
    std::optional<TOperatorInfo> a = answers.front();
    answers.pop_front();
    return a;
  });
  TOperatorInfo first;
  first.Name = "Ivan";
  first.LastName = "Petrov";
  first.Call = "UA9XYZ";
  TOperatorInfo second = first;
  second.Name = "Petr";
  answers = {first, std::nullopt, second};
  rus.AddButtonClick();
  rus.AddButtonClick();  // cancelled
  rus.AddButtonClick();
  ASSERT_EQ(rus.Operators().size(), 2u);
  EXPECT_EQ(rus.lbOperators()->count(), 2);
  rus.lbOperators()->setCurrentRow(1);
  rus.RemoveButtonClick();
  ASSERT_EQ(rus.Operators().size(), 1u);
  {
    const IniFile file(OperatorsFileName());
    // The operators file follows the list after the removal.
    EXPECT_EQ(LoadOperators(file), rus.Operators());
  }

  session.CurrentContest->Name = "Кубок России телефоном";
  auto cab = MakeCabrillo();
  // Execute shows the additional-information dialog. Pressing BitBtn1 accepts it, and its InfoText
  // becomes the block for the header.
  cab->AskAdditionalInfo = [&] { return rus.Execute(); };
  WhenModal(&rus, [&] { rus.BitBtn1()->click(); });
  ASSERT_TRUE(cab->Button1Click());
  const std::string block = BuildAdditionalInfo(rus.Operators(), log);
  EXPECT_EQ(rus.InfoText(), block);
  // The block opens with the QSO count and then the operators as "Last, First".
  EXPECT_TRUE(block.starts_with("CLAIMED QSO TOTAL: 1\r\nOPERATORS: Petrov, Ivan"));
  // The block goes into the header line by line, no line ending in a blank.
  for (std::size_t start = 0, end = 0; start < block.size(); start = end + 2) {
    end = std::min(block.find("\r\n", start), block.size());
    std::string line = block.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_NE(std::find(cab->GeneratedLines().begin(), cab->GeneratedLines().end(), line), cab->GeneratedLines().end())
        << line;
  }

  // Cancel there: nothing is generated.
  WhenModal(&rus, [&] { rus.BitBtn2()->click(); });
  EXPECT_FALSE(cab->Button1Click());
  EXPECT_TRUE(cab->GeneratedLines().empty());
}

// The additional-information dialog is no taller than 156 pixels, however
// it is pulled, and its buttons stay inside it.
TEST_F(ReportWindows, AdditionalInformationIsAtMost156PixelsTall) {
  TCabrilloRusWin rus(log, [&](const TOperatorInfo*) { return std::optional<TOperatorInfo>(TOperatorInfo{}); });
  rus.show();
  // Pulled to 600 pixels tall, the dialog stays at 156 while the width follows.
  rus.resize(500, 600);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(rus.height(), 156);
  EXPECT_EQ(rus.width(), 500);
  EXPECT_LE(rus.BitBtn1()->geometry().bottom(), rus.height());
  rus.resize(100, 100);
  // At 100 by 100 the minimum size wins, 308 wide.
  EXPECT_EQ(rus.size(), QSize(308, 156));
}

TEST_F(ReportWindows, OperatorsThatCannotBeStoredAreReported) {
  // A directory under the operators file's name makes every save of the list fail. ShowError gets
  // a message naming the file.
  std::filesystem::create_directory(OperatorsFileName());  // no file can take its place
  TCabrilloRusWin rus(log, [&](const TOperatorInfo*) { return std::optional<TOperatorInfo>(TOperatorInfo{}); });
  std::vector<std::string> errors;
  rus.ShowError = [&](const std::string& text) { errors.push_back(text); };
  rus.AddButtonClick();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("operators.ini"), std::string::npos);
}

// Both operators lists: the pop-up menu's three items, and Insert, Enter and
// Del on the list. Enter edits and goes no further: the Cabrillo dialog's
// default button must not close the dialog under the operator.
TEST_F(ReportWindows, OperatorListsAddEditAndDeleteFromTheirMenuAndKeys) {
  int asked = 0;
  // Each answer names the operator "Op" plus the number of the ask. Insert twice gives Op1 and
  // Op2; Return edits row 0 to Op3, and keypad Enter edits it to Op4.
  auto answer = [&](const TOperatorInfo* current) {
    TOperatorInfo op = current ? *current : TOperatorInfo{};
    op.Name = "Op" + std::to_string(++asked);
    return std::optional<TOperatorInfo>(op);
  };
  TCabrilloRusWin rus(log, answer);
  auto report = MakeReportWin(session, log, preview, messages);
  report->EditOperator = [&](const TOperatorInfo& current) { return answer(&current); };
  const struct {
    QDialog* dialog;
    QListWidget* list;
    std::function<const TOperatorInfoArr&()> operators;
  } lists[] = {{&rus, rus.lbOperators(), [&]() -> const TOperatorInfoArr& { return rus.Operators(); }},
               {report.get(), report->lbOperators(), [&]() -> const TOperatorInfoArr& { return report->Operators(); }}};
  // Both windows' lists go through the same steps, told apart in the trace by the dialog's object
  // name.
  for (const auto& l : lists) {
    SCOPED_TRACE(l.dialog->objectName().toStdString());
    QStringList captions;
    for (const QAction* a : l.list->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Add record", "Edit record", "Delete record"}));
    EXPECT_EQ(l.list->contextMenuPolicy(), Qt::ActionsContextMenu);

    l.dialog->show();
    l.dialog->activateWindow();
    // The keys reach the list only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(l.dialog));
    l.list->setFocus();
    asked = 0;
    QTest::keyClick(l.list, Qt::Key_Insert);
    QTest::keyClick(l.list, Qt::Key_Insert);
    ASSERT_EQ(l.operators().size(), 2u);
    EXPECT_EQ(l.operators()[1].Name, "Op2");
    EXPECT_EQ(l.list->count(), 2);

    l.list->setCurrentRow(0);
    QTest::keyClick(l.list, Qt::Key_Return);
    EXPECT_EQ(l.operators()[0].Name, "Op3");
    QTest::keyClick(l.list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(l.operators()[0].Name, "Op4");
    EXPECT_TRUE(l.dialog->isVisible());
    // Enter edited the record but did not accept or close the dialog.
    EXPECT_NE(l.dialog->result(), QDialog::Accepted);

    l.list->setCurrentRow(1);
    QTest::keyClick(l.list, Qt::Key_Delete);
    ASSERT_EQ(l.operators().size(), 1u);
    EXPECT_EQ(l.operators()[0].Name, "Op4");
    l.list->setCurrentRow(0);
    // The third action of the context menu removes the last record.
    l.list->actions()[2]->trigger();  // the menu's "Delete record"
    EXPECT_TRUE(l.operators().empty());
    l.dialog->hide();
  }
}

// The report dialog is out of sight while its preview shows, and comes back
// where it was with what was typed in it.
TEST_F(ReportWindows, ReportDialogHidesUnderItsPreview) {
  // Button4 opens the listing preview. On reject the report window comes back, then Button6 opens
  // the summary preview, and Button5 finally closes the report window.
  auto win = MakeReportWin(session, log, preview, messages);
  bool seenUnder = false;
  int previews = 0;
  QPoint at;
  auto onPreview = [&] {
    ++previews;
    // Remembers whether the report window was still visible while a preview was showing.
    seenUnder = seenUnder || win->isVisible();
    preview.reject();
  };
  WhenModal(win.get(), [&] {
    win->eClass()->setText(QStringLiteral("SOAB"));
    at = win->pos();
    WhenModal(&preview, [&] {
      onPreview();
      WhenModal(win.get(), [&] {
        // Back from the preview, the window is where it was and the typed class is kept.
        EXPECT_EQ(win->pos(), at);
        EXPECT_EQ(win->eClass()->text(), QStringLiteral("SOAB"));
        WhenModal(&preview, [&] {
          onPreview();
          WhenModal(win.get(), [&] { win->Button5()->click(); });
        });
        win->Button6()->click();
      });
    });
    win->Button4()->click();
  });
  win->ShowReportDialog();
  EXPECT_EQ(previews, 2);
  EXPECT_FALSE(seenUnder);
  // ShowReportDialog returns once Button5 has closed the window, and the window is no longer
  // visible.
  EXPECT_FALSE(win->isVisible());
}

}  // namespace
