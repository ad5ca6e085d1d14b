/*
 * Builds and runs the modal "Tour length" dialog: two radio groups (seven tour lengths, two
 * exchange types) with "Set" and "Cancel" buttons. Preset loads both indexes before showing and
 * falls back to the first item for any out-of-range value. Execute saves the current indexes and
 * runs the dialog, restoring and storing its position when an ini was given. On any result but
 * "Set" it puts the saved indexes back, so the getters always read either the confirmed or the
 * preset choice.
 */
#include "windows/tour_length_win.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "windows/form_persist.h"

namespace quorva {

TTourLengthWin::TTourLengthWin(IniFile* ini, QWidget* parent) : QDialog(parent), ini_(ini) {
  setObjectName(QStringLiteral("TourLengthWin"));
  setWindowTitle(QStringLiteral("Tour length"));
  setModal(true);
  // The item index is the stored value: 0 is "No tours", 1 "1 Hour", through 6 "5 minutes".
  ElRadioGroup1 = new RadioGroup(QStringLiteral("ElRadioGroup1"), QStringLiteral(" Contest tours length "),
                                 {QStringLiteral("No tours"), QStringLiteral("1 Hour"), QStringLiteral("30 minutes"),
                                  QStringLiteral("20 minutes"), QStringLiteral("15 minutes"),
                                  QStringLiteral("10 minutes"), QStringLiteral("5 minutes")},
                                 this);
  ElRadioGroup2 = new RadioGroup(QStringLiteral("ElRadioGroup2"), QStringLiteral("Exchange type"),
                                 {QStringLiteral("Fixed value"), QStringLiteral("Serial number")}, this);
  ElRadioGroup1->SetItemIndex(0);
  ElRadioGroup2->SetItemIndex(0);
  bSet = new QPushButton(QStringLiteral("Set"), this);
  bSet->setObjectName(QStringLiteral("bSet"));
  bSet->setDefault(true);
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));

  auto* groups = new QHBoxLayout;
  groups->addWidget(ElRadioGroup1);
  groups->addWidget(ElRadioGroup2, 0, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bSet);
  buttons->addWidget(bCancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(groups);
  top->addLayout(buttons);
  // The dialog takes its layout's size and cannot be resized.
  top->setSizeConstraint(QLayout::SetFixedSize);

  connect(bSet, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TTourLengthWin::Preset(int tourLength, int serialNo) {
  // For example, tourLength 7 or -1 selects index 0 ("No tours"), and 4 selects "15 minutes".
  ElRadioGroup1->SetItemIndex(tourLength >= 0 && tourLength < ElRadioGroup1->Count() ? tourLength : 0);
  ElRadioGroup2->SetItemIndex(serialNo >= 0 && serialNo < ElRadioGroup2->Count() ? serialNo : 0);
}

int TTourLengthWin::TourLengthIndex() const { return ElRadioGroup1->ItemIndex(); }
int TTourLengthWin::SerialNoIndex() const { return ElRadioGroup2->ItemIndex(); }

int TTourLengthWin::Execute() {
  // Taken before exec so Cancel, Escape or closing the window can undo clicks made inside it.
  const int tour = TourLengthIndex(), serial = SerialNoIndex();
  if (ini_) RestoreFormPlacement(*ini_, *this, kPlacePosition);
  const int result = exec();
  if (ini_) StoreFormPlacement(*ini_, *this, kPlacePosition);
  if (result != QDialog::Accepted) {
    ElRadioGroup1->SetItemIndex(tour);
    ElRadioGroup2->SetItemIndex(serial);
  }
  return result;
}

}  // namespace quorva
