/*
 * Builds the dialog that sets which macro is played in each automatic-sending situation, and moves
 * values between its controls, the shared AutoSendSettings block and the settings file. The
 * constructor creates one MacroBox for each row of kMacroFields, keyed by object name, places the
 * boxes by name and restores the window's placement. Each time the dialog is shown, the stored
 * values are loaded into the controls and copied into the block, so edits left by Cancel are
 * dropped. OK copies the controls into the block, writes the block and the placement to the
 * settings file, and closes the dialog.
 */
#include "windows/auto_send_win.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "windows/form_persist.h"
#include "windows/option_controls.h"

namespace quorva {

namespace {
// Each macro box and the field of the block it sets.
struct MacroField {
  const char* box;
  // A pointer to a member, so one table serves both loading and storing: s.*field reads the macro
  // number of this box, and esm_.*field sets it.
  uint16_t AutoSendSettings::*field;
};
// Each row here gets a box that is loaded and stored, but it appears in the dialog only where the
// constructor places Macro(name) in a layout.
const MacroField kMacroFields[] = {
    {"cbAutoCQ", &AutoSendSettings::MacroCQ},         {"cbAnswer", &AutoSendSettings::MacroAnswer},
    {"cbAnswerAuto", &AutoSendSettings::MacroAnswerAuto}, {"cbCFM", &AutoSendSettings::MacroCFM},
    {"cbCall", &AutoSendSettings::MacroMyCall},       {"cbCallAuto", &AutoSendSettings::MacroCallAuto},
    {"cbDupe", &AutoSendSettings::MacroDupe},         {"cbDupeAuto", &AutoSendSettings::MacroDupeAuto},
    {"cbInsMacro", &AutoSendSettings::MacroIns},      {"cbSentNo", &AutoSendSettings::MacroSentNo},
    {"cbAskCall", &AutoSendSettings::MacroAskCall},   {"cbAskNR", &AutoSendSettings::MacroAskNR},
};
// The same flags are used to restore and to store the placement, so both read and write the same
// parts of it.
constexpr int kPlacement = kPlaceState | kPlacePosition;
}  // namespace

TAutoSendWin::TAutoSendWin(AutoSendSettings& esm, IniFile& ini, QWidget* parent)
    : QDialog(parent), esm_(esm), ini_(ini) {
  setObjectName("AutoSendWin");
  setWindowTitle("Autosend macroses setup");
  // The boxes are created before the layout is built, because each Macro(name) call below must
  // find its box already in macros_.
  for (const auto& m : kMacroFields) {
    auto* box = new MacroBox(this);
    box->setObjectName(m.box);
    macros_[m.box] = box;
  }
  // Returns the widget with its own type, so a control can be created, named and stored in one
  // expression.
  auto named = [](auto* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  auto row = [](QFormLayout* f, const char* caption, QWidget* w) { f->addRow(caption, w); };

  auto* top = new QVBoxLayout(this);
  cbActive_ = named(new QCheckBox("Enable autosend feature (ESM style)", this), "cbActive");
  top->addWidget(cbActive_);

  auto* cq = new QGroupBox(" CQ mode ", this);
  auto* cqForm = new QFormLayout(cq);
  row(cqForm, "CQ macros", Macro("cbAutoCQ"));
  row(cqForm, "Answer macros", Macro("cbAnswer"));
  row(cqForm, "Confirm macros", Macro("cbCFM"));
  row(cqForm, "Dupe macros", Macro("cbDupe"));
  // The doubled ampersand shows a literal "&" instead of marking a keyboard shortcut.
  auto* sp = new QGroupBox(" S&&P mode ", this);
  auto* spForm = new QFormLayout(sp);
  row(spForm, "Call macros", Macro("cbCall"));
  row(spForm, "Send exch. macros", Macro("cbSentNo"));
  auto* modes = new QHBoxLayout;
  modes->addWidget(cq);
  modes->addWidget(sp);
  top->addLayout(modes);

  auto* ask = new QFormLayout;
  row(ask, "Ask call macros", Macro("cbAskCall"));
  row(ask, "Ask exch. macros", Macro("cbAskNR"));
  top->addLayout(ask);

  auto* ins = new QHBoxLayout;
  cbIns_ = named(new QCheckBox("Use macros for Ins key", this), "cbIns");
  ins->addWidget(cbIns_);
  ins->addWidget(Macro("cbInsMacro"));
  top->addLayout(ins);

  cbAutoMacros_ = named(new QGroupBox("Macros autostart ", this), "cbAutoMacros");
  // The group box's own check mark is the MacrosAutostart option; Qt disables the boxes inside it
  // while it is unchecked.
  cbAutoMacros_->setCheckable(true);
  auto* autoForm = new QFormLayout(cbAutoMacros_);
  row(autoForm, "Answer macros", Macro("cbAnswerAuto"));
  row(autoForm, "Call macros", Macro("cbCallAuto"));
  row(autoForm, "Dupe macros", Macro("cbDupeAuto"));
  eAutoMacrosChars_ = named(new QSpinBox(this), "eAutoMacrosChars");
  // QSpinBox clamps setValue to this range, so a stored count above kAutostartCharsMax is shown,
  // and copied back, as the maximum.
  eAutoMacrosChars_->setRange(kAutostartCharsMin, kAutostartCharsMax);
  auto* chars = new QHBoxLayout;
  chars->addWidget(eAutoMacrosChars_);
  chars->addWidget(new QLabel("simbols in Call field will start answer/dupe macros", this));
  autoForm->addRow(chars);
  top->addWidget(cbAutoMacros_);

  auto* term = new QHBoxLayout;
  cbAutoCallTerminate_ = named(new QCheckBox("Jump to rcvd exch. field after", this), "cbAutoCallTerminate");
  eAutoCallTerminate_ = named(new QSpinBox(this), "eAutoCallTerminate");
  eAutoCallTerminate_->setRange(kCallTerminateMsMin, kCallTerminateMsMax);
  term->addWidget(cbAutoCallTerminate_);
  term->addWidget(eAutoCallTerminate_);
  term->addWidget(new QLabel("milliseconds pause", this));
  top->addLayout(term);

  auto* buttons = new QHBoxLayout;
  auto* ok = named(new QPushButton("OK", this), "Button1");
  auto* cancel = named(new QPushButton("Cancel", this), "Button2");
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TAutoSendWin::Button1Click);
  connect(cancel, &QPushButton::clicked, this, &TAutoSendWin::Button2Click);

  // Restoring the placement here means that even the first opening appears where the dialog was
  // last closed with OK.
  RestoreFormPlacement(ini_, *this, kPlacement);
}

// map::at throws std::out_of_range for a name that has no row in kMacroFields.
MacroBox* TAutoSendWin::Macro(const char* name) const { return macros_.at(name); }

void TAutoSendWin::ControlsFrom(const AutoSendSettings& s) {
  cbActive_->setChecked(s.ESMEnabled);
  cbIns_->setChecked(s.InsSendsCall);
  cbAutoMacros_->setChecked(s.MacrosAutostart);
  cbAutoCallTerminate_->setChecked(s.AutoCallTerminate);
  eAutoMacrosChars_->setValue(s.MacrosAutostartChars);
  eAutoCallTerminate_->setValue(s.AutoCallTerminateMs);
  for (const auto& m : kMacroFields) Macro(m.box)->SetMacro(s.*m.field);
}

void TAutoSendWin::CopyControlsToBlock() {
  esm_.ESMEnabled = cbActive_->isChecked();
  esm_.InsSendsCall = cbIns_->isChecked();
  esm_.MacrosAutostart = cbAutoMacros_->isChecked();
  esm_.AutoCallTerminate = cbAutoCallTerminate_->isChecked();
  esm_.MacrosAutostartChars = eAutoMacrosChars_->value();
  esm_.AutoCallTerminateMs = eAutoCallTerminate_->value();
  // Each box's macro is narrowed to the block's uint16_t field.
  for (const auto& m : kMacroFields) esm_.*m.field = static_cast<uint16_t>(Macro(m.box)->Macro());
}

void TAutoSendWin::ElFormPersist1Restore() {
  AutoSendSettings stored;  // the window's design values where nothing is stored
  ReadAutoSend(ini_, stored);
  ControlsFrom(stored);
  // Only the fields the controls cover are overwritten; any other field of the block keeps its
  // value.
  CopyControlsToBlock();
}

void TAutoSendWin::showEvent(QShowEvent* e) {
  // This runs before the dialog appears, so it always opens with the stored values rather than
  // whatever was last typed.
  ElFormPersist1Restore();
  QDialog::showEvent(e);
}

void TAutoSendWin::Button1Click() {
  CopyControlsToBlock();
  // The block is written only on OK; Cancel changes neither the block nor the file.
  WriteAutoSend(ini_, esm_);
  StoreFormPlacement(ini_, *this, kPlacement);
  accept();
}

void TAutoSendWin::Button2Click() { reject(); }

}  // namespace quorva
