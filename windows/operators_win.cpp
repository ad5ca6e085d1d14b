/*
 * Two dialogs over operator records. TOperatorsWin edits one record. TCabrilloRusWin keeps the
 * list in operators_ and shows it in lbOperators_ in the same order, so a list row is also the
 * vector index. It writes the file after every add, edit or remove, and on OK builds the
 * additional-info text from the list and the log. It gets records only through the OperatorAsker
 * it is given, so it never creates TOperatorsWin itself.
 */
#include "windows/operators_win.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/ini_file.h"
#include "windows/report_widgets.h"
#include "windows/qt_convert.h"

namespace quorva {

TOperatorsWin::TOperatorsWin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OperatorsWin"));
  setWindowTitle(QStringLiteral("Operator info"));
  eName_ = MakeEdit(this, "eName");
  eLastName_ = MakeEdit(this, "eLastName");
  eSecName_ = MakeEdit(this, "eSecName");
  eCall_ = MakeEdit(this, "eCall");
  cbSportsRange_ = new QComboBox(this);
  cbSportsRange_->setObjectName(QStringLiteral("cbSportsRange"));
  cbSportsRange_->setEditable(true);
  // The rank box is editable: the items are offered, but any typed text is kept. The empty edit
  // text leaves no item preselected.
  for (const std::string& item : SportsRankItems()) cbSportsRange_->addItem(ToQ(item));
  cbSportsRange_->setEditText(QString());
  eBorn_ = MakeEdit(this, "eBorn");
  eCat_ = MakeEdit(this, "eCat");
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name"), eName_);
  form->addRow(QStringLiteral("Last name"), eLastName_);
  form->addRow(QStringLiteral("Second name"), eSecName_);
  form->addRow(QStringLiteral("Home call"), eCall_);
  form->addRow(QStringLiteral("Sports rank"), cbSportsRange_);
  form->addRow(QStringLiteral("Year of birth"), eBorn_);
  form->addRow(QStringLiteral("Category"), eCat_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TOperatorsWin::SetOperator(const TOperatorInfo& op) {
  eName_->setText(ToQ(op.Name));
  eLastName_->setText(ToQ(op.LastName));
  eSecName_->setText(ToQ(op.SecName));
  eCall_->setText(ToQ(op.Call));
  // setEditText shows a rank even when it is not one of the items.
  cbSportsRange_->setEditText(ToQ(op.SportsRank));
  eBorn_->setText(ToQ(op.Born));
  eCat_->setText(ToQ(op.Cat));
}

TOperatorInfo TOperatorsWin::Operator() const {
  TOperatorInfo op;
  op.Name = FromQ(eName_->text());
  op.LastName = FromQ(eLastName_->text());
  op.SecName = FromQ(eSecName_->text());
  op.Call = FromQ(eCall_->text());
  op.SportsRank = FromQ(cbSportsRange_->currentText());
  op.Born = FromQ(eBorn_->text());
  op.Cat = FromQ(eCat_->text());
  // Each field is cut to its capacity, whatever was typed.
  return CapOperatorInfo(op);
}

std::optional<TOperatorInfo> TOperatorsWin::Ask(const TOperatorInfo* current) {
  if (current) SetOperator(*current);
  // With a null current, the fields keep what they showed last and only the focus is reset.
  eName_->setFocus();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Operator();
}

void AddOperatorListMenu(QListWidget* list, std::function<void()> add, std::function<void()> edit,
                         std::function<void()> remove) {
  const struct {
    const char* name;
    const char* caption;
    QList<QKeySequence> keys;
    std::function<void()> run;
  } items[] = {{"AddRecord1", "Add record", {QKeySequence(Qt::Key_Insert)}, std::move(add)},
               {"EditRecord1", "Edit record", {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)}, std::move(edit)},
               {"DeleteRecord1", "Delete record", {QKeySequence(Qt::Key_Delete)}, std::move(remove)}};
  for (const auto& item : items) {
    auto* a = new QAction(QString::fromLatin1(item.caption), list);
    a->setObjectName(QString::fromLatin1(item.name));
    a->setShortcuts(item.keys);
    // The keys act only while the list has the keyboard, so Insert and Delete typed in other
    // widgets do not reach the list.
    a->setShortcutContext(Qt::WidgetShortcut);
    // The function is captured by copy, because items is a local array that is gone once this
    // function returns.
    QObject::connect(a, &QAction::triggered, list, [run = item.run] { run(); });
    list->addAction(a);
  }
  // A right click on the list shows the three actions as its menu.
  list->setContextMenuPolicy(Qt::ActionsContextMenu);
}

TCabrilloRusWin::TCabrilloRusWin(const TQSODataArr& log, OperatorAsker askOperator, QWidget* parent)
    : QDialog(parent), log_(log), askOperator_(std::move(askOperator)) {
  setObjectName(QStringLiteral("CabrilloRusWin"));
  setWindowTitle(QStringLiteral("Дополнительные сведения"));
  // The width may grow, but the height stays at 156.
  setMinimumSize(308, 156);
  setMaximumHeight(156);

  lbOperators_ = new QListWidget(this);
  lbOperators_->setObjectName(QStringLiteral("lbOperators"));
  connect(lbOperators_, &QListWidget::itemActivated, this, [this] { EditButtonClick(); });
  auto* add = MakeButton(this, "AddButton", QStringLiteral("Add"));
  auto* edit = MakeButton(this, "EditButton", QStringLiteral("Edit"));
  auto* remove = MakeButton(this, "RemoveButton", QStringLiteral("Remove"));
  connect(add, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(edit, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
  AddOperatorListMenu(
      lbOperators_, [this] { AddButtonClick(); }, [this] { EditButtonClick(); }, [this] { RemoveButtonClick(); });
  ok_ = MakeButton(this, "BitBtn1", QStringLiteral("OK"));
  // Enter pressed outside the list presses OK.
  ok_->setDefault(true);
  cancel_ = MakeButton(this, "BitBtn2", QStringLiteral("Cancel"));
  connect(ok_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  for (QPushButton* b : {add, edit, remove, ok_, cancel_}) side->addWidget(b);
  side->addStretch();
  auto* list = new QVBoxLayout;
  list->addWidget(new QLabel(QStringLiteral("Operators"), this));
  list->addWidget(lbOperators_);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(list);
  layout->addLayout(side);
  // Execute loads the list again, so changes made to the file since construction show up too.
  Load();
}

void TCabrilloRusWin::Load() {
  const IniFile ini(OperatorsFileName());
  operators_ = LoadOperators(ini);
  ShowOperators();
}

void TCabrilloRusWin::ShowOperators() {
  lbOperators_->clear();
  for (const TOperatorInfo& op : operators_) lbOperators_->addItem(ToQ(OperatorListLine(op)));
}

void TCabrilloRusWin::StoreOperators() {
  // Written at every change: the report dialog reads the same file.
  IniFile ini(OperatorsFileName());
  // The change stays in operators_ even when the write fails; it is reported only when ShowError
  // is set.
  if (!SaveOperators(ini, operators_) && ShowError) ShowError("Cannot write the file \"" + OperatorsFileName() + "\".");
}

void TCabrilloRusWin::AddButtonClick() {
  if (!askOperator_) return;
  const std::optional<TOperatorInfo> op = askOperator_(nullptr);
  if (!op) return;
  // Capped here too, so a record from any asker fits the fields.
  operators_.push_back(CapOperatorInfo(*op));
  ShowOperators();
  StoreOperators();
}

void TCabrilloRusWin::EditButtonClick() {
  const int row = lbOperators_->currentRow();
  // currentRow is -1 when no row is selected, and then nothing happens.
  if (!askOperator_ || row < 0 || row >= static_cast<int>(operators_.size())) return;
  TOperatorInfo& current = operators_[static_cast<std::size_t>(row)];
  // The asker starts from the stored record, which is replaced only when the dialog is accepted.
  const std::optional<TOperatorInfo> op = askOperator_(&current);
  if (!op) return;
  current = CapOperatorInfo(*op);
  ShowOperators();
  // ShowOperators clears the list and so loses the selection; the edited row is selected again.
  lbOperators_->setCurrentRow(row);
  StoreOperators();
}

void TCabrilloRusWin::RemoveButtonClick() {
  const int row = lbOperators_->currentRow();
  if (row < 0 || row >= static_cast<int>(operators_.size())) return;
  // The record goes without any question to the operator.
  operators_.erase(operators_.begin() + row);
  ShowOperators();
  StoreOperators();
}

void TCabrilloRusWin::BitBtn1Click() {
  // Built only here, so after Cancel infoText_ keeps whatever an earlier OK built.
  infoText_ = BuildAdditionalInfo(operators_, log_);
  accept();
}

std::optional<std::string> TCabrilloRusWin::Execute() {
  // The list on show is replaced by the file's; nothing is lost, since every change has already
  // been stored.
  Load();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return infoText_;
}

}  // namespace quorva
