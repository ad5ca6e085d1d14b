/*
 * Collects station data and an operator list, builds the QSO listing or the summary from the
 * contest state, and passes the lines to the shared preview window. The operator list is read from
 * its file on construction and again each time the dialog opens, and it is written back after
 * every add, edit or remove. While ShowReportDialog's modal loop runs, a generate button does not
 * open the preview over the dialog: Preview stores the lines in toPreview_ and ends exec with
 * kShowPreview, and the loop shows the preview and then opens the dialog again. Answers gathers
 * the fields that both reports read.
 */
#include "windows/standard_report_win.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "engine/clock.h"
#include "engine/ini_file.h"
#include "windows/report_widgets.h"
#include "desk/operator_messages.h"
#include "windows/operators_win.h"
#include "windows/qt_convert.h"
#include "windows/report_preview_win.h"

namespace quorva {

namespace {

// The dialog's result when it steps aside for the preview.
constexpr int kShowPreview = QDialog::Accepted + 1;

// A dialog of its own when no shared one was given.
std::optional<TOperatorInfo> AskOperator(QWidget* parent, const TOperatorInfo& current) {
  TOperatorsWin dialog(parent);
  return dialog.Ask(&current);
}

}  // namespace

TStandardReportWin::TStandardReportWin(ContestSession& contest, const TQSODataArr& log, StandardReportCounts counts,
                                       TReportPreviewWin& preview, OperatorMessages& messages, QWidget* parent)
    : QDialog(parent),
      contest_(contest),
      log_(log),
      counts_(std::move(counts)),
      preview_(preview),
      messages_(messages) {
  setObjectName(QStringLiteral("StandardReportWin"));
  setWindowTitle(QStringLiteral("Create report"));

  contestName_ = new QLabel(this);
  contestName_->setObjectName(QStringLiteral("ContestNameLbl"));
  eCall_ = MakeEdit(this, "eCall");
  eClass_ = MakeEdit(this, "eClass");
  // textEdited fires only on the operator's typing, not on setText, so this does not call itself
  // again. The cursor is put back because setText moves it to the end.
  connect(eClass_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int pos = eClass_->cursorPosition();
    eClass_->setText(text.toUpper());
    eClass_->setCursorPosition(pos);
  });
  lbOperators_ = new QListWidget(this);
  lbOperators_->setObjectName(QStringLiteral("lbOperators"));
  lbOperators_->setFixedHeight(80);
  // Activating an item (double-click or Enter) edits the current row.
  connect(lbOperators_, &QListWidget::itemActivated, this, [this] { EditButtonClick(); });
  auto* add = MakeButton(this, "AddButton", QStringLiteral("Add"));
  auto* edit = MakeButton(this, "EditButton", QStringLiteral("Edit"));
  auto* remove = MakeButton(this, "RemoveButton", QStringLiteral("Remove"));
  connect(add, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(edit, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
  // The list's menu gets the same three handlers as the buttons.
  AddOperatorListMenu(
      lbOperators_, [this] { AddButtonClick(); }, [this] { EditButtonClick(); }, [this] { RemoveButtonClick(); });
  mAddress_ = MakeMemo(this, "mAddress");
  ePeriod_ = MakeEdit(this, "ePeriod");
  mEquipment_ = MakeMemo(this, "mEquipment");
  mComments_ = MakeMemo(this, "mComments");
  report_ = MakeButton(this, "Button4", QStringLiteral("Generate report"));
  summary_ = MakeButton(this, "Button6", QStringLiteral("Generate summary"));
  close_ = MakeButton(this, "Button5", QStringLiteral("Close"));
  connect(report_, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(summary_, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  auto* opButtons = new QVBoxLayout;
  opButtons->addWidget(add);
  opButtons->addWidget(edit);
  opButtons->addWidget(remove);
  opButtons->addStretch();
  auto* ops = new QHBoxLayout;
  ops->addWidget(lbOperators_);
  ops->addLayout(opButtons);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Contest"), contestName_);
  form->addRow(QStringLiteral("Callsign"), eCall_);
  form->addRow(QStringLiteral("Class"), eClass_);
  form->addRow(QStringLiteral("Operators"), ops);
  form->addRow(QStringLiteral("Address"), mAddress_);
  form->addRow(QStringLiteral("Valid period"), ePeriod_);
  form->addRow(QStringLiteral("Equipment/antenna(s):"), mEquipment_);
  form->addRow(QStringLiteral("Contest comments:"), mComments_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(report_);
  buttons->addWidget(summary_);
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  LoadOperatorsFile();
}

void TStandardReportWin::LoadOperatorsFile() {
  const IniFile ini(OperatorsFileName());
  // Replaces the whole in-memory list with what the file holds now.
  operators_ = LoadOperators(ini);
  ShowOperators();
}

TStandardReportWin::~TStandardReportWin() = default;

void TStandardReportWin::ShowOperators() {
  lbOperators_->clear();
  for (const TOperatorInfo& op : operators_) lbOperators_->addItem(ToQ(OperatorListLine(op)));
}

void TStandardReportWin::StoreOperators() {
  // Written at every change, so the list survives however the program ends.
  IniFile ini(OperatorsFileName());
  // A failed write is only reported: the in-memory list keeps the change.
  if (!SaveOperators(ini, operators_)) messages_.Error("Cannot write the file \"" + OperatorsFileName() + "\".");
}

void TStandardReportWin::AddButtonClick() {
  // Without an EditOperator hook, a local operator dialog is used; a new operator starts from an
  // empty record.
  const std::optional<TOperatorInfo> op = EditOperator ? EditOperator(TOperatorInfo{}) : AskOperator(this, {});
  if (!op) return;
  TOperatorInfo added;
  ApplyReportDialogEdit(added, *op);  // year of birth and category stay empty
  operators_.push_back(added);
  ShowOperators();
  StoreOperators();
}

void TStandardReportWin::EditButtonClick() {
  const int row = lbOperators_->currentRow();
  // Guards against no selection (-1) and against a row beyond the list.
  if (row < 0 || row >= static_cast<int>(operators_.size())) return;
  TOperatorInfo& current = operators_[static_cast<std::size_t>(row)];
  const std::optional<TOperatorInfo> op = EditOperator ? EditOperator(current) : AskOperator(this, current);
  if (!op) return;
  ApplyReportDialogEdit(current, *op);
  ShowOperators();
  // ShowOperators clears the list widget, which drops the selection, so the edited row is selected
  // again.
  lbOperators_->setCurrentRow(row);
  StoreOperators();
}

void TStandardReportWin::RemoveButtonClick() {
  const int row = lbOperators_->currentRow();
  if (row < 0 || row >= static_cast<int>(operators_.size())) return;
  operators_.erase(operators_.begin() + row);
  ShowOperators();
  StoreOperators();
}

void TStandardReportWin::Prefill() {
  // An empty label when no contest is selected, as Prefill may be called directly.
  contestName_->setText(contest_.CurrentContest ? ToQ(contest_.CurrentContest->Name) : QString());
  eCall_->setText(ToQ(contest_.StationCFG.Call));
}

void TStandardReportWin::ShowReportDialog() {
  if (!contest_.CurrentContest) return;
  Prefill();
  // The Cabrillo operators list writes the same file.
  LoadOperatorsFile();
  inDialog_ = true;
  // Only Preview's done(kShowPreview) repeats the loop; Accepted, or Rejected from Close or
  // Escape, ends it.
  while (exec() == kShowPreview) {
    const QPoint at = pos();
    // std::exchange leaves toPreview_ empty, so the dialog does not keep a second copy of the
    // report while the preview holds it.
    preview_.ShowReport(std::exchange(toPreview_, {}));
    move(at);  // back where the operator left it, not centred again
  }
  inDialog_ = false;
}

StandardReportAnswers TStandardReportWin::Answers() const {
  StandardReportAnswers a;
  a.ContestName = FromQ(contestName_->text());
  a.Call = FromQ(eCall_->text());
  a.Class = FromQ(eClass_->text());
  a.Address = MemoLines(mAddress_);
  a.Period = FromQ(ePeriod_->text());
  a.Equipment = MemoLines(mEquipment_);
  a.Comments = MemoLines(mComments_);
  // Each Cabrillo field stays empty when its hook is unset.
  if (counts_.CabrilloName) a.Name = counts_.CabrilloName();
  if (counts_.CabrilloEMail) a.EMail = counts_.CabrilloEMail();
  if (counts_.CabrilloCategory) a.CabrilloCategory = counts_.CabrilloCategory();
  return a;
}

std::vector<std::string> TStandardReportWin::BuildQSOReport() const {
  // No contest gives an empty report rather than an error.
  if (!contest_.CurrentContest) return {};
  return quorva::BuildQSOReport(*contest_.CurrentContest, Answers(), log_);
}

std::vector<std::string> TStandardReportWin::BuildSummary() const {
  if (!contest_.CurrentContest) return {};
  const TContest& contest = *contest_.CurrentContest;
  const QDate today = QDate::currentDate();
  // A missing count hook counts as 0.
  SummarySource src{contest,
                    log_,
                    contest_.Scoring,
                    contest_.StationCFG,
                    counts_.ClaimedScore ? counts_.ClaimedScore() : int64_t{0},
                    counts_.DifferentCalls ? counts_.DifferentCalls() : 0,
                    EncodeDateTime(today.year(), today.month(), today.day()),
                    ContinentLookup(contest_.Countries, &contest),
                    [this] {
                      // The RDA number is asked through a callback, so the prompt appears only if
                      // the summary builder calls it; Cancel gives kRdaBlank.
                      const std::optional<std::string> rda =
                          messages_.MaskedInput("RDA info", "Enter your RDA number:", std::string(kRdaInputMask));
                      return rda ? RdaAnswer(*rda) : std::string(kRdaBlank);
                    }};
  return quorva::BuildSummary(src, Answers(), operators_);
}

void TStandardReportWin::Preview(std::vector<std::string> lines, const std::string& defaultExt, int filterIndex) {
  // The file type is set before either path, so the save dialog proposes the right extension in
  // both.
  preview_.SetFileType(defaultExt, filterIndex);
  // Outside the modal loop (for example a direct call to Button4Click) or with the dialog hidden,
  // there is no exec to end, so the preview is shown here.
  if (!inDialog_ || !isVisible()) {
    preview_.ShowReport(std::move(lines));
    return;
  }
  // Hiding a modal dialog ends its loop: it ends on purpose, and
  // ShowReportDialog shows the preview and then the dialog again.
  toPreview_ = std::move(lines);
  done(kShowPreview);
}

// "all" with index 2 selects the listing's file type in the save dialog.
void TStandardReportWin::Button4Click() { Preview(BuildQSOReport(), "all", 2); }

void TStandardReportWin::Button6Click() { Preview(BuildSummary(), "sum", 3); }

}  // namespace quorva
