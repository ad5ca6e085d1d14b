/*
 * Dialog for the station's network settings: computer name and ID, server address and port, and
 * when the serial exchange may be locked. The constructor builds the controls and calls Restore,
 * which loads the values stored under "NetworkSetupWin" and copies them into the TNetwork config
 * straight away. OK runs Button1Click, which copies the controls into the config and then writes
 * the file, before the dialog is accepted. Execute keeps a copy of the config and, when the dialog
 * is not accepted, puts the controls back from it. The software-block and never-lock boxes exist
 * only in the config, not in the file.
 */
#include "windows/network_setup_win.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "windows/qt_convert.h"

namespace quorva {
namespace {

// Both the ini section and the dialog's object name.
constexpr std::string_view kSection = "NetworkSetupWin";

// 37 items: an empty one, then F1 to F12, Ctrl+F1 to Ctrl+F12 and Alt+F1 to Alt+F12. Index 1 is F1
// and index 13 is Ctrl+F1.
QStringList MacroItems() {
  QStringList items{QString()};
  for (const char* prefix : {"", "Ctrl+", "Alt+"})
    for (int i = 1; i <= 12; ++i) items << QString::fromLatin1(prefix) + QStringLiteral("F") + QString::number(i);
  return items;
}

}  // namespace

TNetworkSetupWin::TNetworkSetupWin(TNetwork& cfg, IniFile& ini, QWidget* parent)
    : QDialog(parent), cfg_(cfg), ini_(ini) {
  setObjectName(QStringLiteral("NetworkSetupWin"));
  setWindowTitle(QStringLiteral("Network setup"));
  setModal(true);
  ePCName = new QLineEdit(QStringLiteral("ContestPC1"), this);
  ePCName->setObjectName(QStringLiteral("ePCName"));
  seID = new QSpinBox(this);
  seID->setObjectName(QStringLiteral("seID"));
  seID->setRange(0, 25);
  eIP = new QLineEdit(QStringLiteral("localhost"), this);
  eIP->setObjectName(QStringLiteral("eIP"));
  sePort = new QSpinBox(this);
  sePort->setObjectName(QStringLiteral("sePort"));
  sePort->setRange(1, 65535);
  sePort->setValue(1001);
  cbSoftBlock = new QCheckBox(QString::fromUtf8("Use software TX blo\u0441king (CW&&RTTY)"), this);
  cbSoftBlock->setObjectName(QStringLiteral("cbSoftBlock"));
  cbLockExch = new QCheckBox(QStringLiteral("Never lock serial exchange"), this);
  cbLockExch->setObjectName(QStringLiteral("cbLockExch"));
  gbLock = new QGroupBox(QStringLiteral(" Lock serial exchange by macros "), this);
  gbLock->setObjectName(QStringLiteral("gbLock"));
  gbLock->setCheckable(true);
  gbLock->setChecked(false);
  cbCQ = new QComboBox(gbLock);
  cbCQ->setObjectName(QStringLiteral("cbCQ"));
  cbCQ->addItems(MacroItems());
  // The box shows nothing until Restore sets the stored index.
  cbCQ->setCurrentIndex(-1);
  cbSP = new QComboBox(gbLock);
  cbSP->setObjectName(QStringLiteral("cbSP"));
  cbSP->addItems(MacroItems());
  cbSP->setCurrentIndex(-1);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Cancel"), this);
  Button2->setObjectName(QStringLiteral("Button2"));

  auto* lock = new QFormLayout(gbLock);
  lock->addRow(QStringLiteral("CQ mode"), cbCQ);
  // "&&" shows a single ampersand, since a single "&" would mark a shortcut.
  lock->addRow(QStringLiteral("S&&P mode"), cbSP);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Computer name"), ePCName);
  fields->addRow(QStringLiteral("Computer ID"), seID);
  fields->addRow(QStringLiteral("Server address"), eIP);
  fields->addRow(QStringLiteral("IP port"), sePort);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* top = new QVBoxLayout(this);
  top->addLayout(fields);
  top->addWidget(cbSoftBlock);
  top->addWidget(cbLockExch);
  top->addWidget(gbLock);
  top->addLayout(buttons);
  top->setSizeConstraint(QLayout::SetFixedSize);

  // The config and file are updated before accept(), so both are current by the time exec()
  // returns in Execute.
  connect(Button1, &QPushButton::clicked, this, [this] {
    Button1Click();
    accept();
  });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  Restore();
}

void TNetworkSetupWin::Restore() {
  // The two check boxes outside the group are not kept: they start unchecked.
  ePCName->setText(ToQ(ini_.ReadString(kSection, "ePCName", "ContestPC1")));
  seID->setValue(ini_.ReadInteger(kSection, "seID", 0));
  eIP->setText(ToQ(ini_.ReadString(kSection, "eIP", "localhost")));
  sePort->setValue(ini_.ReadInteger(kSection, "sePort", 1001));
  cbCQ->setCurrentIndex(ini_.ReadInteger(kSection, "cbCQ", -1));
  cbSP->setCurrentIndex(ini_.ReadInteger(kSection, "cbSP", -1));
  gbLock->setChecked(ini_.ReadBool(kSection, "gbLock", false));
  // Runs from the constructor, so the config holds the stored values before the dialog is ever
  // shown.
  CopyToConfig();
}

void TNetworkSetupWin::CopyToConfig() {
  cfg_.PCName = FromQ(ePCName->text());
  cfg_.StationID = seID->value();
  cfg_.ServerAddr = FromQ(eIP->text());
  cfg_.Port = sePort->value();
  // A blank box (-1) reaches the config as 0, the empty first item, while the file keeps -1. Both
  // look blank in the box.
  cfg_.CQMacroIndex = std::max(0, cbCQ->currentIndex());
  cfg_.SPMacroIndex = std::max(0, cbSP->currentIndex());
  cfg_.LockByMacros = gbLock->isChecked();
  // The check box says "never lock", so the config holds the opposite.
  cfg_.AllowSerialLock = !cbLockExch->isChecked();
  cfg_.SoftTXBlock = cbSoftBlock->isChecked();
}

bool TNetworkSetupWin::Store() {
  // The ok chain tries every write even after one fails. The result also includes whether the
  // batch's save succeeded.
  IniFile::Batch batch(ini_);  // one save for the settings
  bool ok = ini_.WriteString(kSection, "ePCName", FromQ(ePCName->text()));
  ok = ini_.WriteInteger(kSection, "seID", seID->value()) && ok;
  ok = ini_.WriteString(kSection, "eIP", FromQ(eIP->text())) && ok;
  ok = ini_.WriteInteger(kSection, "sePort", sePort->value()) && ok;
  ok = ini_.WriteInteger(kSection, "cbCQ", cbCQ->currentIndex()) && ok;
  ok = ini_.WriteInteger(kSection, "cbSP", cbSP->currentIndex()) && ok;
  // Stored as 0 or 1 and read back by ReadBool in Restore.
  ok = ini_.WriteInteger(kSection, "gbLock", gbLock->isChecked() ? 1 : 0) && ok;
  return batch.End() && ok;
}

void TNetworkSetupWin::Button1Click() {
  CopyToConfig();
  // The config is updated first. The result of the file write is not used.
  Store();
}

int TNetworkSetupWin::Execute() {
  // Cancel leaves the settings as they were: the controls follow them again.
  const TNetwork before = cfg_;
  const int result = exec();
  // Rejection, such as Cancel or closing the dialog, resets every control, including the two boxes
  // the file does not keep.
  if (result != QDialog::Accepted) {
    ePCName->setText(ToQ(before.PCName));
    seID->setValue(before.StationID);
    eIP->setText(ToQ(before.ServerAddr));
    sePort->setValue(before.Port);
    cbCQ->setCurrentIndex(before.CQMacroIndex);
    cbSP->setCurrentIndex(before.SPMacroIndex);
    gbLock->setChecked(before.LockByMacros);
    cbLockExch->setChecked(!before.AllowSerialLock);
    cbSoftBlock->setChecked(before.SoftTXBlock);
  }
  return result;
}

}  // namespace quorva
