#pragma once
// "Network setup": this station's computer name and ID, the server and the
// rules for taking team serial numbers. The stored values reach the settings
// when the window is created, so the station has them from the start.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "engine/ini_file.h"
#include "net/station_net.h"

namespace quorva {

class TNetworkSetupWin : public QDialog {
  Q_OBJECT
 public:
  // ini is the main settings file; cfg receives the values.
  TNetworkSetupWin(TNetwork& cfg, IniFile& ini, QWidget* parent = nullptr);

  // OK: the controls into the settings, then the settings file written.
  void Button1Click();
  // Shows the window modally.
  int Execute();

  QLineEdit* ePCName;
  QSpinBox* seID;
  QLineEdit* eIP;
  QSpinBox* sePort;
  QCheckBox* cbSoftBlock;
  QCheckBox* cbLockExch;
  QGroupBox* gbLock;
  QComboBox* cbCQ;
  QComboBox* cbSP;
  QPushButton* Button1;
  QPushButton* Button2;

 private:
  void Restore();
  void CopyToConfig();
  bool Store();

  TNetwork& cfg_;
  IniFile& ini_;
};

}  // namespace quorva
