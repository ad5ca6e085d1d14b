#pragma once
// "Properties": the program options. Every showing puts the values stored in
// "quorva.ini" into the controls and the program's options; OK copies the
// controls into the options and stores them; Cancel changes neither.
#include <QDialog>
#include <array>
#include <map>
#include <string>

#include "engine/auto_send.h"
#include "engine/ini_file.h"
#include "engine/options.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QWidget;

namespace quorva {

class ColorBox;
class MacroBox;

class TPropertiesWin : public QDialog {
  Q_OBJECT
 public:
  TPropertiesWin(ProgramOptions& options, AutoSendSettings& esm, IniFile& ini, QWidget* parent = nullptr);

  // Puts the stored values into the controls and copies every control into
  // the options; run by the main window's set-up and at every showing.
  void ElFormPersist1Restore();
  // OK: copies, stores and reports whether the telnet server or port changed.
  void bOKClick();
  // Turns "Use auto CQ feature" over and applies it as OK does.
  void ChangeAutoCQMode();
  // The page with the rig-control servers and the keyer settings: what the
  // rig-control settings command opens.
  void SelectRigPage();

 signals:
  // After a restore: the windows apply what they show from the options.
  void Restored();
  // After OK. telnetChanged: the telnet connection must be replaced.
  void OptionsApplied(bool telnetChanged);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Build();
  QWidget* GeneralPage();
  QWidget* InternetPage();
  QWidget* SpotPage();
  QWidget* FontsPage();
  QWidget* DevicesPage();
  QWidget* FontButton(const QString& caption, QWidget* sample);
  void ControlsFrom(const ProgramOptions& o, const AutoSendSettings& esm);
  void CopyControls();
  void ApplySamples();

  QCheckBox* Check(const char* name) const { return checks_.at(name); }
  QSpinBox* Spin(const char* name) const { return spins_.at(name); }
  QLineEdit* Edit(const char* name) const { return edits_.at(name); }
  QCheckBox* NewCheck(const char* name, const QString& caption);
  QSpinBox* NewSpin(const char* name, IntRange range, int step = 1);
  QLineEdit* NewEdit(const char* name);

  ProgramOptions& options_;
  AutoSendSettings& esm_;
  IniFile& ini_;
  QTabWidget* pages_ = nullptr;
  std::map<std::string, QCheckBox*> checks_;
  std::map<std::string, QSpinBox*> spins_;
  std::map<std::string, QLineEdit*> edits_;
  MacroBox* cbAutoCQMacros_ = nullptr;
  std::array<ColorBox*, kColorCount> colors_{};
  // The sample control of each font entry (entries 0 and 1 have none).
  std::array<QWidget*, kFontCount> fontSamples_{};
  // Font colours have no control; they are carried through as stored.
  std::array<TColor, kFontCount> fontColors_{};
  QTableWidget* sgQSOList_ = nullptr;
  QTableWidget* sgCalls_ = nullptr;
  QTableWidget* sgMults1_ = nullptr;
};

}  // namespace quorva
