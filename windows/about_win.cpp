/*
 * Builds the modal About dialog: two centred labels, one showing the program label shared with the
 * reports and one showing kProgramDate, above an OK button that accepts the dialog. The fixed-size
 * layout keeps the dialog at the size its contents need.
 */
#include "windows/about_win.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "reports/report_format.h"

namespace quorva {

TAboutWin::TAboutWin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutWin"));
  setWindowTitle(QStringLiteral("About"));
  setModal(true);
  // A string_view need not end in a null character, so both data and size are passed.
  lblVersion = new QLabel(QString::fromUtf8(report::kProgramLabel.data(), report::kProgramLabel.size()), this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblDate = new QLabel(QString::fromUtf8(kProgramDate.data(), kProgramDate.size()), this);
  lblDate->setObjectName(QStringLiteral("lblDate"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("bOK"));
  ok->setDefault(true);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lblVersion, 0, Qt::AlignHCenter);
  top->addWidget(lblDate, 0, Qt::AlignHCenter);
  top->addWidget(ok, 0, Qt::AlignHCenter);
  top->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace quorva
