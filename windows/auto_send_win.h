#pragma once
// "Autosend macroses setup": which macro Enter, Space and Insert play in each
// situation. OK copies the choices into the automatic-sending block and stores
// them in "quorva.ini"; Cancel leaves both as they were, and the next opening
// shows the stored values again.
#include <QDialog>
#include <map>

#include "engine/auto_send.h"
#include "engine/ini_file.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace quorva {

class MacroBox;

class TAutoSendWin : public QDialog {
  Q_OBJECT
 public:
  TAutoSendWin(AutoSendSettings& esm, IniFile& ini, QWidget* parent = nullptr);

  // Puts the stored values into the controls and copies them into the block
  // (all but SPMode and the two Enter options). Run by the main window's
  // set-up and whenever the window is shown.
  void ElFormPersist1Restore();
  // OK.
  void Button1Click();
  // Cancel.
  void Button2Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ControlsFrom(const AutoSendSettings& s);
  void CopyControlsToBlock();
  MacroBox* Macro(const char* name) const;

  AutoSendSettings& esm_;
  IniFile& ini_;
  QCheckBox* cbActive_;
  QCheckBox* cbIns_;
  QGroupBox* cbAutoMacros_;
  QCheckBox* cbAutoCallTerminate_;
  QSpinBox* eAutoMacrosChars_;
  QSpinBox* eAutoCallTerminate_;
  std::map<std::string, MacroBox*> macros_;
};

}  // namespace quorva
