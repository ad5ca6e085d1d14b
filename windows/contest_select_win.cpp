/*
 * Builds the modal contest-selection dialog and carries a chosen contest name into the session.
 * Execute restores the dialog's placement and runs it. On any result but Accepted it puts back the
 * index and band rule it had before. In either case it then stores both values, with the
 * placement, in the contest settings file when one is open. Button1Click is where a choice takes
 * effect: a custom contest first passes through the tour-length dialog, then SetContest applies
 * the name and the remembered index moves to that row.
 */
#include "windows/contest_select_win.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/contest_names.h"
#include "desk/desk_session.h"
#include "windows/form_persist.h"
#include "windows/tour_length_win.h"

namespace quorva {

bool IsCustomContestName(std::string_view name) {
  return name == kCustomHf || name == kCustomHfDigi || name == kCustomVhf || name == kCustomVhfDigi;
}

TContestSelectWin::TContestSelectWin(ContestSession& session, std::function<IniFile*()> contestIni,
                                     ContestSelectionObserver* observer, QWidget* parent)
    : QDialog(parent),
      session_(session),
      contestIni_(std::move(contestIni)),
      observer_(observer) {
  setObjectName(QStringLiteral("ContestSelectWin"));
  setWindowTitle(QStringLiteral("Contest selection"));
  setModal(true);
  lbContestList = new QListWidget(this);
  lbContestList->setObjectName(QStringLiteral("lbContestList"));
  lbContestList->setMinimumSize(320, 360);
  rgBandRules = new RadioGroup(QStringLiteral("rgBandRules"), QStringLiteral(" Band changes rules "),
                               {QStringLiteral("No limits"), QStringLiteral("10 minutes rule"),
                                QStringLiteral("10 changes per hour rule")},
                               this);
  rgBandRules->SetItemIndex(0);
  bSelect = new QPushButton(QStringLiteral("Select"), this);
  bSelect->setObjectName(QStringLiteral("bSelect"));
  bSelect->setDefault(true);
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bSelect);
  buttons->addWidget(bCancel);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lbContestList, 1);
  top->addWidget(rgBandRules);
  top->addLayout(buttons);

  connect(bSelect, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(lbContestList, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TContestSelectWin::FillList(const std::vector<std::string>& names) {
  lbContestList->clear();
  for (const std::string& n : names) lbContestList->addItem(QString::fromStdString(n));
  // The remembered index is applied again to the new items, so an index past the new list's end
  // clears the selection rather than pointing at another contest.
  SetTag(tag_);
}

// tag_ keeps the index even when it is out of range; only the visible selection is cleared. For
// example, SetTag(7) on a list of 5 selects no row, and a later FillList with 8 names selects row
// 7.
void TContestSelectWin::SetTag(int index) {
  tag_ = index;
  if (index >= 0 && index < lbContestList->count())
    lbContestList->setCurrentRow(index);
  else
    lbContestList->setCurrentRow(-1);
}

void TContestSelectWin::Button1Click() {
  const QList<QListWidgetItem*> chosen = lbContestList->selectedItems();
  // With nothing selected the dialog still closes as accepted, but the contest and the remembered
  // index stay as they were.
  if (chosen.isEmpty()) {
    accept();
    return;
  }
  const int row = lbContestList->row(chosen.front());
  const std::string name = chosen.front()->text().toStdString();
  // Lasts only when the name selects no definition and the contest stays.
  if (session_.CurrentContest) session_.CurrentContest->TourLength = -1;
  if (IsCustomContestName(name) && tourLengthWin_) {
    // The tour-length dialog is preset from the open log's contest file, or with zeros when no
    // file is open.
    const IniFile* ini = contestIni_ ? contestIni_() : nullptr;
    tourLengthWin_->Preset(ini ? ini->ReadInteger(kGeneralSection, kKeyTourLength, 0) : 0,
                          ini ? ini->ReadInteger(kGeneralSection, kKeySerialNo, 0) : 0);
    if (tourLengthWin_->Execute() != QDialog::Accepted) return;  // the selection stays open
  }
  SetContest(session_, name, observer_);
  // The index moves only after SetContest, so a cancelled tour-length dialog leaves the previous
  // index in place.
  tag_ = row;
  accept();
}

int TContestSelectWin::Execute() {
  constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;
  // Both values are captured before exec, so closing the dialog in any way other than Select
  // restores them.
  const int tag = tag_, rule = BandRule();
  SetTag(tag_);
  if (IniFile* ini = contestIni_ ? contestIni_() : nullptr) RestoreFormPlacement(*ini, *this, kPlacement);
  const int result = exec();
  if (result != QDialog::Accepted) {
    SetTag(tag);
    SetBandRule(rule);
  }
  // The store also runs after a cancel, when it writes the restored values.
  if (IniFile* ini = contestIni_ ? contestIni_() : nullptr) {
    StoreSettings(*ini);
    StoreFormPlacement(*ini, *this, kPlacement);
  }
  return result;
}

void TContestSelectWin::RestoreSettings(const IniFile& ini) {
  // Each default is the current value, so a missing key leaves that value unchanged.
  SetTag(ini.ReadInteger(kContestSelectSection, "lbContestList.Tag", tag_));
  SetBandRule(ini.ReadInteger(kContestSelectSection, "rgBandRules", BandRule()));
}

bool TContestSelectWin::StoreSettings(IniFile& ini) const {
  IniFile::Batch batch(ini);
  // Both writes share one batch. The second write is attempted even when the first fails, and the
  // result is false if either write or the batch end fails.
  bool ok = ini.WriteInteger(kContestSelectSection, "lbContestList.Tag", tag_);
  ok = ini.WriteInteger(kContestSelectSection, "rgBandRules", BandRule()) && ok;
  return batch.End() && ok;
}

}  // namespace quorva
