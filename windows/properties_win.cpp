/*
 * Builds the Properties dialog from five tabs of controls, each registered by object name. Tables
 * of member pointers move values between those controls and ProgramOptions plus AutoSendSettings.
 * ControlsFrom loads the controls from given settings, and CopyControls writes them back into the
 * bound options. Each show reloads the stored settings from the ini file through
 * ElFormPersist1Restore. Colour boxes and font buttons repaint the preview grids through
 * ApplySamples, and OK copies, writes the ini file, reports whether the telnet server or port
 * changed and closes.
 */
#include "windows/properties_win.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "windows/option_controls.h"
#include "windows/qt_convert.h"

namespace quorva {

namespace {

// Check boxes and the option each sets.
struct CheckField {
  const char* name;
  bool TProperties::*field;
};
// One loop each in ControlsFrom and CopyControls handles every entry; cbEnterMove, cbEnterSave and
// cbUseCwdaemon are not here and are handled by name.
const CheckField kCheckFields[] = {
    {"cbHideToolbar", &TProperties::HideToolbar},       {"cbHideButtons", &TProperties::HideButtons},
    {"cbHideDupes", &TProperties::HideDupes},           {"cbShowRST", &TProperties::ShowRST},
    {"cbAutoCQ", &TProperties::AutoCQ},                 {"cbAutoSwitchCQ", &TProperties::AutoSwitchCQ},
    {"cbLastCQ", &TProperties::ShowLastCQ},             {"cbAutoSwitchToSP", &TProperties::AutoSwitchToSP},
    {"cbDisplayCQFreq", &TProperties::MarkCQFreq},      {"cbInternalTelnet", &TProperties::InternalTelnet},
    {"cbBandAutoswitch", &TProperties::ClusterAutoSwitch}, {"cbScoreReport", &TProperties::ScoreReport},
    {"cbSSBforDigi", &TProperties::SSBforDigi},         {"cbBS", &TProperties::BackspaceEditsLast},
    {"cbPage", &TProperties::PageKeysSpeed},            {"cbPutToBM", &TProperties::PutWkdToBandMap},
};

struct SpinField {
  const char* name;
  int32_t TProperties::*field;
};
// Spin boxes whose values are int32_t members of TProperties.
const SpinField kSpinFields[] = {
    {"eAutoCQCircle", &TProperties::AutoCQInterval}, {"seAutoSwitchToSPHz", &TProperties::AutoSwitchToSPHz},
    {"eTelnetPort", &TProperties::TelnetPort},       {"seCW", &TProperties::SpotWidthCW},
    {"seSSB", &TProperties::SpotWidthSSB},           {"seRTTY", &TProperties::SpotWidthRTTY},
    {"seOther", &TProperties::SpotWidthOther},
};

struct SpotTimeField {
  const char* name;
  uint16_t ProgramOptions::*field;
};
// The spot timers are uint16_t members of ProgramOptions itself, so CopyControls narrows the spin
// values to that type.
const SpotTimeField kSpotTimeFields[] = {
    {"eHot", &ProgramOptions::HotSpotTime},
    {"eNew", &ProgramOptions::NewSpotTime},
    {"eSpot", &ProgramOptions::SpotTime},
    {"eLifeTime", &ProgramOptions::SpotLifeTime},
};

struct DigitField {
  const char* name;
  const char* caption;
  std::string TCWDigitSubst::*field;
};
// Each one-character edit stores a string member of the CW digit substitution.
const DigitField kDigitFields[] = {
    {"eZero", "Send 0 as", &TCWDigitSubst::Zero}, {"eOne", "Send 1 as", &TCWDigitSubst::One},
    {"eTwo", "Send 2 as", &TCWDigitSubst::Two},   {"eFive", "Send 5 as", &TCWDigitSubst::Five},
    {"eNine", "Send 9 as", &TCWDigitSubst::Nine},
};

// The colour boxes: index, control, caption.
struct ColorField {
  int index;
  const char* name;
  const char* caption;
};
// index selects both the ColorBox in colors_ and the entry of ColorSettings; the pages place the
// boxes by the same index.
const ColorField kColorFields[] = {
    {kColorDupeSpot, "ccDupeSpot", "Dupe spot"},
    {kColorHotSpot, "ccHotSpot", "Hot spot"},
    {kColorNewSpot, "ccNewSpot", "New spot"},
    {kColorSpot, "ccSpot", "Regular spot"},
    {kColorOldSpot, "ccOldSpot", "Old spot"},
    {kColorCallsBkg, "ccbBkgCalls", "Background  color"},
    {kColorGoodCall, "ccbGoodCalls", "Good call in contest"},
    {kColorDupeCall, "ccbDupesCalls", "Dupe call in contest"},
    {kColorMasterCall, "ccbMasterCalls", "Database call"},
    {kColorQSOListFont, "ccbQSOListFont", "Font color"},
    {kColorQSOListBkg, "ccbQSOListBkg", "Background color"},
    {kColorQSOListSelFont, "ccbQSOListSelFont", "Sel. row font color"},
    {kColorQSOListSelBkg, "ccbQSOListSelBkg", "Sel. row background"},
    {kColorQSOListFixedFont, "ccbQSOListFixedColor", "Fixed row font color"},
    {kColorQSOListFixedBkg, "ccbQSOListFixedColorBkg", "Fixed row backgr. color"},
    {kColorMultFont, "ccbMult", "Font color"},
    {kColorMultBkg, "ccbMultBkg", "Background color"},
    {kColorMultWkdFont, "ccbMultWkd", "Wkd mult font color"},
    {kColorMultWkdBkg, "ccbMultWkdBkg", "Wkd mult background"},
};

// Every cell gets an empty item, so later code can set text and colours through item() directly.
QTableWidget* SampleGrid(const char* name, int rows, int cols, QWidget* parent) {
  auto* g = new QTableWidget(rows, cols, parent);
  g->setObjectName(name);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g->setItem(r, c, new QTableWidgetItem);
  return g;
}

}  // namespace

// Only references are kept, so options, esm and ini must outlive the dialog.
TPropertiesWin::TPropertiesWin(ProgramOptions& options, AutoSendSettings& esm, IniFile& ini, QWidget* parent)
    : QDialog(parent), options_(options), esm_(esm), ini_(ini) {
  setObjectName("PropertiesWin");
  setWindowTitle("Properties");
  Build();
}

QCheckBox* TPropertiesWin::NewCheck(const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, this);
  c->setObjectName(name);
  // Registered by name for the later lookups of ControlsFrom, CopyControls and bOKClick.
  checks_[name] = c;
  return c;
}

QSpinBox* TPropertiesWin::NewSpin(const char* name, IntRange range, int step) {
  auto* s = new QSpinBox(this);
  s->setObjectName(name);
  // The range comes from the IntRange constants, so entered values stay inside them.
  s->setRange(range.Min, range.Max);
  s->setSingleStep(step);
  spins_[name] = s;
  return s;
}

QLineEdit* TPropertiesWin::NewEdit(const char* name) {
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  edits_[name] = e;
  return e;
}

void TPropertiesWin::Build() {
  // The boxes are made before the pages, which only lay them out. ColorChanged repaints the
  // previews, so no box may get a colour before FontsPage has built the sample grids.
  for (const auto& f : kColorFields) {
    colors_[f.index] = new ColorBox(f.caption, this);
    colors_[f.index]->setObjectName(f.name);
    connect(colors_[f.index], &ColorBox::ColorChanged, this, &TPropertiesWin::ApplySamples);
  }
  auto* top = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  // SelectRigPage picks the last tab, so DevicesPage must stay the last one added.
  pages_->addTab(GeneralPage(), "General");
  pages_->addTab(InternetPage(), "Internet features");
  pages_->addTab(SpotPage(), "Spot settings");
  pages_->addTab(FontsPage(), "Font and Colors settings");
  pages_->addTab(DevicesPage(), "Radios and keyers");
  top->addWidget(pages_);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("bOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("bCancel");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  // OK applies and saves; Cancel only rejects and leaves options_ as it was loaded on show.
  connect(ok, &QPushButton::clicked, this, &TPropertiesWin::bOKClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TPropertiesWin::GeneralPage() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  v->addWidget(NewCheck("cbHideToolbar", "Hide toolbar buttons"));
  v->addWidget(NewCheck("cbHideButtons", "Hide buttons in the \"New QSO\" window"));
  v->addWidget(NewCheck("cbShowRST", "Display RST fields in the \"New QSO\" window"));
  // Not in kCheckFields: this box and the next belong to AutoSendSettings.
  v->addWidget(NewCheck("cbEnterMove", "Enter key in the \"Call\" field will move cursor \nto \"Received exchange\" field"));
  v->addWidget(NewCheck("cbEnterSave", "Enter key in the \"Received exchange\" field \nwill save data"));
  v->addWidget(NewCheck("cbBS", "Extended Backspace function"));
  v->addWidget(NewCheck("cbPage", "Use PgUp/PgDn keys for CW speed changing"));
  // A doubled ampersand shows one ampersand instead of marking a shortcut letter.
  v->addWidget(NewCheck("cbPutToBM", "Put wkd station in on the Band Map (S&&P mode)"));
  v->addWidget(NewCheck("cbSSBforDigi", "Use SSB mode for digital contacts"));

  auto* cq = new QFormLayout;
  cq->addRow(NewCheck("cbAutoCQ", "Use auto CQ feature"));
  cq->addRow("Auto CQ interval (sec.)", NewSpin("eAutoCQCircle", kAutoCQIntervalRange));
  cbAutoCQMacros_ = new MacroBox(this);
  cbAutoCQMacros_->setObjectName("cbAutoCQMacros");
  cq->addRow("Auto CQ start macros", cbAutoCQMacros_);
  cq->addRow(NewCheck("cbAutoSwitchCQ", "Use CQ/S&&P autoswitch mode (by key)"));
  cq->addRow(NewCheck("cbLastCQ", "Show last CQ frequency"));
  cq->addRow(NewCheck("cbDisplayCQFreq", "Display last CQ frequency"));
  cq->addRow(NewCheck("cbAutoSwitchToSP", "Autoswitch to S&&P when \nchange CQ freq for (Hz)"),
             NewSpin("seAutoSwitchToSPHz", kAutoSwitchToSPHzRange));
  v->addLayout(cq);

  auto* digits = new QGroupBox(" CW short numbers substitutions ", page);
  auto* d = new QFormLayout(digits);
  for (const auto& f : kDigitFields) {
    QLineEdit* e = NewEdit(f.name);
    // Each substitution holds at most one character.
    e->setMaxLength(1);
    d->addRow(f.caption, e);
  }
  v->addWidget(digits);
  v->addStretch();
  return page;
}

QWidget* TPropertiesWin::InternetPage() {
  auto* page = new QWidget(this);
  auto* f = new QFormLayout(page);
  f->addRow(NewCheck("cbInternalTelnet", "Use internal telnet client"));
  f->addRow("Server", NewEdit("eTelnetServer"));
  // Read through kSpinFields; bOKClick also compares it with the stored port.
  f->addRow("TCP/IP Port", NewSpin("eTelnetPort", kPortRange));
  f->addRow(NewCheck("cbScoreReport", "Enable on-line score reporting every"));
  f->addRow("Score report URL", NewEdit("eReportURL"));
  return page;
}

QWidget* TPropertiesWin::SpotPage() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  v->addWidget(NewCheck("cbHideDupes", "Do not show dupes"));
  v->addWidget(NewCheck("cbBandAutoswitch", "Autoswitch bandmap to current band"));

  auto* timers = new QGroupBox(" Timers  ", page);
  auto* t = new QFormLayout(timers);
  t->addRow("Hot spot", NewSpin("eHot", kHotSpotTimeRange));
  t->addRow("New spot", NewSpin("eNew", kNewSpotTimeRange));
  t->addRow("Regular spot", NewSpin("eSpot", kSpotTimeRange));
  t->addRow("Spot lifetime", NewSpin("eLifeTime", kSpotLifeTimeRange));
  v->addWidget(timers);

  auto* widths = new QGroupBox("Herz", page);
  auto* w = new QFormLayout(widths);
  w->addRow("CW", NewSpin("seCW", kSpotWidthRange, 10));
  w->addRow("SSB", NewSpin("seSSB", kSpotWidthRange, 10));
  w->addRow("RTTY", NewSpin("seRTTY", kSpotWidthRange, 10));
  w->addRow("Other", NewSpin("seOther", kSpotWidthRange, 10));
  v->addWidget(widths);

  auto* colours = new QGroupBox("Colors", page);
  auto* c = new QVBoxLayout(colours);
  // Adding a box here reparents it from the dialog into this group.
  for (int i : {kColorDupeSpot, kColorHotSpot, kColorNewSpot, kColorSpot, kColorOldSpot}) c->addWidget(colors_[i]);
  v->addWidget(colours);
  v->addStretch();
  return page;
}

QWidget* TPropertiesWin::FontButton(const QString& caption, QWidget* sample) {
  auto* b = new QPushButton(caption, this);
  // Cancelling the font dialog leaves the sample's font unchanged; a chosen font lives only in the
  // sample until CopyControls reads it.
  connect(b, &QPushButton::clicked, this, [this, sample] {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, sample->font(), this);
    if (ok) {
      sample->setFont(f);
      ApplySamples();
    }
  });
  return b;
}

QWidget* TPropertiesWin::FontsPage() {
  auto* tabs = new QTabWidget(this);

  auto* entry = new QWidget(tabs);
  auto* e = new QGridLayout(entry);
  const struct {
    int index;
    const char* sample;
    const char* button;
  } entryFonts[] = {{kFontCallField, "eCall", "Select Callsign font..."},
                    {kFontExchField, "eExch", "Select Exchange font..."},
                    {kFontOtherFields, "eOther", "Select other fields font..."}};
  int row = 0;
  for (const auto& f : entryFonts) {
    auto* sample = new QLineEdit("UA3ABC", entry);
    sample->setObjectName(f.sample);
    // Fonts with no sample leave their fontSamples_ entry empty, and ControlsFrom and CopyControls
    // skip them.
    fontSamples_[f.index] = sample;
    e->addWidget(sample, row, 0);
    e->addWidget(FontButton(f.button, sample), row++, 1);
  }
  tabs->addTab(entry, "New QSO window");

  auto* lists = new QWidget(tabs);
  auto* l = new QGridLayout(lists);
  sgQSOList_ = SampleGrid("sgQSOList", 3, 4, lists);
  sgQSOList_->setHorizontalHeaderLabels({"Time", "Call", "Sent", "Rcvd"});
  // Row 1 is selected so the selected-row colours show in the preview.
  sgQSOList_->selectRow(1);
  fontSamples_[kFontQSOList] = sgQSOList_;
  l->addWidget(sgQSOList_, 0, 0, 6, 1);
  l->addWidget(FontButton("Select font...", sgQSOList_), 0, 1);
  row = 1;
  for (int i : {kColorQSOListFont, kColorQSOListBkg, kColorQSOListSelFont, kColorQSOListSelBkg,
                kColorQSOListFixedFont, kColorQSOListFixedBkg})
    l->addWidget(colors_[i], row++, 1);
  tabs->addTab(lists, "QSO lists");

  auto* calls = new QWidget(tabs);
  auto* c = new QGridLayout(calls);
  sgCalls_ = SampleGrid("sgCalls", 1, 3, calls);
  sgCalls_->horizontalHeader()->hide();
  sgCalls_->verticalHeader()->hide();
  sgCalls_->item(0, 0)->setText("UA3ABC");
  sgCalls_->item(0, 1)->setText("UA3ABD");
  sgCalls_->item(0, 2)->setText("UA3ABE");
  fontSamples_[kFontCalls] = sgCalls_;
  c->addWidget(sgCalls_, 0, 0, 5, 1);
  c->addWidget(FontButton("Select font...", sgCalls_), 0, 1);
  row = 1;
  for (int i : {kColorCallsBkg, kColorGoodCall, kColorDupeCall, kColorMasterCall}) c->addWidget(colors_[i], row++, 1);
  tabs->addTab(calls, "Calls");

  auto* mults = new QWidget(tabs);
  auto* m = new QGridLayout(mults);
  sgMults1_ = SampleGrid("sgMults1", 2, 4, mults);
  sgMults1_->horizontalHeader()->hide();
  sgMults1_->verticalHeader()->hide();
  fontSamples_[kFontMults] = sgMults1_;
  m->addWidget(sgMults1_, 0, 0, 5, 1);
  m->addWidget(FontButton("Select font...", sgMults1_), 0, 1);
  row = 1;
  for (int i : {kColorMultFont, kColorMultBkg, kColorMultWkdFont, kColorMultWkdBkg}) m->addWidget(colors_[i], row++, 1);
  tabs->addTab(mults, "Mults");

  // These two pages only preview; nothing on them is kept.
  for (const char* name : {"Band map", "Telnet"}) {
    auto* page = new QWidget(tabs);
    auto* p = new QVBoxLayout(page);
    // Neither this label nor the box below is in fontSamples_ or colors_, so CopyControls never
    // reads them.
    auto* sample = new QLabel("DX de RZ3AA:     14025.0  UA9XX", page);
    // Without auto-fill, the Window colour set below would not paint the label's background.
    sample->setAutoFillBackground(true);
    auto* background = new ColorBox("Background color", page);
    background->SetColor(0xFFFFFF);
    // The label is the connection's context, so the connection ends when the label is destroyed.
    connect(background, &ColorBox::ColorChanged, sample, [sample](TColor col) {
      QPalette pal = sample->palette();
      pal.setColor(QPalette::Window, ToQColor(col));
      sample->setPalette(pal);
    });
    p->addWidget(sample);
    p->addWidget(background);
    p->addWidget(FontButton("Select font...", sample));
    p->addStretch();
    tabs->addTab(page, name);
  }
  return tabs;
}

QWidget* TPropertiesWin::DevicesPage() {
  auto* page = new QWidget(this);
  auto* f = new QFormLayout(page);
  f->addRow(new QLabel("Rig-control servers (rigctld):", page));
  f->addRow("Radio 1 host", NewEdit("eRig1Host"));
  f->addRow("Radio 1 port", NewSpin("eRig1Port", kPortRange));
  f->addRow("Radio 2 host", NewEdit("eRig2Host"));
  f->addRow("Radio 2 port", NewSpin("eRig2Port", kPortRange));
  f->addRow("Read the radios every (ms)", NewSpin("eRigPoll", kRigPollMsRange, 50));
  f->addRow("Keyer files folder (empty: start folder)", NewEdit("eKeyerDir"));
  f->addRow("Keyer messages UDP port", NewSpin("eKeyerPort", kPortRange));
  f->addRow(new QLabel("CW keying (cwdaemon):", page));
  f->addRow(NewCheck("cbUseCwdaemon", "Send CW through cwdaemon"));
  f->addRow("cwdaemon host", NewEdit("eCwdaemonHost"));
  f->addRow("cwdaemon UDP port", NewSpin("eCwdaemonPort", kPortRange));
  f->addRow("CW speed at start (WPM)", NewSpin("eCwSpeed", kCwSpeedRange));
  return page;
}

void TPropertiesWin::ControlsFrom(const ProgramOptions& o, const AutoSendSettings& esm) {
  const TProperties& p = o.Properties;
  // Member pointers let one loop per table set each control from the field it names.
  for (const auto& f : kCheckFields) Check(f.name)->setChecked(p.*f.field);
  for (const auto& f : kSpinFields) Spin(f.name)->setValue(p.*f.field);
  for (const auto& f : kSpotTimeFields) Spin(f.name)->setValue(o.*f.field);
  for (const auto& f : kDigitFields) Edit(f.name)->setText(ToQ(p.CWDigitSubst.*f.field));
  // A stored number with no item leaves no selection, which Macro later reads as 0.
  cbAutoCQMacros_->SetMacro(p.MacroAutoCQ);
  Edit("eTelnetServer")->setText(ToQ(p.TelnetServer));
  Edit("eReportURL")->setText(ToQ(p.ScoreReportURL));
  Check("cbEnterMove")->setChecked(esm.EnterMovesToRcvd);
  Check("cbEnterSave")->setChecked(esm.EnterSavesQSO);
  // Each SetColor emits ColorChanged, so ApplySamples runs once per colour box here.
  for (const auto& f : kColorFields) colors_[f.index]->SetColor(o.ColorSettings[f.index]);
  for (int i = 0; i < kFontCount; ++i) {
    if (!fontSamples_[i]) continue;
    fontSamples_[i]->setFont(ToQFont(o.FontSettings[i]));
    // The font colour has no control; it is kept here and handed back by CopyControls.
    fontColors_[i] = o.FontSettings[i].Color;
  }
  const DeviceOptions& d = o.Devices;
  // Only the first two rigs are shown and edited.
  Edit("eRig1Host")->setText(ToQ(d.Rigs[0].Host));
  Spin("eRig1Port")->setValue(d.Rigs[0].Port);
  Edit("eRig2Host")->setText(ToQ(d.Rigs[1].Host));
  Spin("eRig2Port")->setValue(d.Rigs[1].Port);
  Spin("eRigPoll")->setValue(d.RigPollMs);
  Edit("eKeyerDir")->setText(ToQ(d.KeyerDir));
  Spin("eKeyerPort")->setValue(d.KeyerPort);
  Check("cbUseCwdaemon")->setChecked(d.UseCwdaemon);
  Edit("eCwdaemonHost")->setText(ToQ(d.CwdaemonHost));
  Spin("eCwdaemonPort")->setValue(d.CwdaemonPort);
  Spin("eCwSpeed")->setValue(d.CwSpeed);
}

void TPropertiesWin::CopyControls() {
  TProperties& p = options_.Properties;
  // The same tables as in ControlsFrom write every control back into options_.
  for (const auto& f : kCheckFields) p.*f.field = Check(f.name)->isChecked();
  for (const auto& f : kSpinFields) p.*f.field = Spin(f.name)->value();
  for (const auto& f : kSpotTimeFields) options_.*f.field = static_cast<uint16_t>(Spin(f.name)->value());
  // Digit edits are not trimmed, so a single space is kept as a substitution.
  for (const auto& f : kDigitFields) p.CWDigitSubst.*f.field = FromQ(Edit(f.name)->text());
  p.MacroAutoCQ = cbAutoCQMacros_->Macro();
  // Host, URL and folder texts are trimmed, so an all-blank entry becomes an empty string.
  p.TelnetServer = FromQ(Edit("eTelnetServer")->text().trimmed());
  p.ScoreReportURL = FromQ(Edit("eReportURL")->text().trimmed());
  esm_.EnterMovesToRcvd = Check("cbEnterMove")->isChecked();
  esm_.EnterSavesQSO = Check("cbEnterSave")->isChecked();
  for (const auto& f : kColorFields) options_.ColorSettings[f.index] = colors_[f.index]->Color();
  for (int i = 0; i < kFontCount; ++i)
    if (fontSamples_[i]) options_.FontSettings[i] = FromQFont(fontSamples_[i]->font(), fontColors_[i]);
  DeviceOptions& d = options_.Devices;
  d.Rigs[0] = {FromQ(Edit("eRig1Host")->text().trimmed()), Spin("eRig1Port")->value()};
  d.Rigs[1] = {FromQ(Edit("eRig2Host")->text().trimmed()), Spin("eRig2Port")->value()};
  d.RigPollMs = Spin("eRigPoll")->value();
  d.KeyerDir = FromQ(Edit("eKeyerDir")->text().trimmed());
  d.KeyerPort = Spin("eKeyerPort")->value();
  d.UseCwdaemon = Check("cbUseCwdaemon")->isChecked();
  d.CwdaemonHost = FromQ(Edit("eCwdaemonHost")->text().trimmed());
  d.CwdaemonPort = Spin("eCwdaemonPort")->value();
  d.CwSpeed = Spin("eCwSpeed")->value();
}

void TPropertiesWin::ApplySamples() {
  // Preview colours come from the colour boxes, not from options_, so unsaved choices show at
  // once.
  auto color = [this](int i) { return ToQColor(colors_[i]->Color()); };
  QPalette list = sgQSOList_->palette();
  list.setColor(QPalette::Base, color(kColorQSOListBkg));
  list.setColor(QPalette::Text, color(kColorQSOListFont));
  list.setColor(QPalette::Highlight, color(kColorQSOListSelBkg));
  list.setColor(QPalette::HighlightedText, color(kColorQSOListSelFont));
  sgQSOList_->setPalette(list);
  // The horizontal header stands for the fixed row and takes the fixed-row colours.
  QPalette header = sgQSOList_->horizontalHeader()->palette();
  header.setColor(QPalette::Button, color(kColorQSOListFixedBkg));
  header.setColor(QPalette::ButtonText, color(kColorQSOListFixedFont));
  sgQSOList_->horizontalHeader()->setPalette(header);

  QPalette calls = sgCalls_->palette();
  calls.setColor(QPalette::Base, color(kColorCallsBkg));
  sgCalls_->setPalette(calls);
  // Each call cell previews one kind of call: good, dupe and database.
  sgCalls_->item(0, 0)->setForeground(color(kColorGoodCall));
  sgCalls_->item(0, 1)->setForeground(color(kColorDupeCall));
  sgCalls_->item(0, 2)->setForeground(color(kColorMasterCall));

  // Worked and not worked cells alternate.
  for (int r = 0; r < sgMults1_->rowCount(); ++r)
    for (int c = 0; c < sgMults1_->columnCount(); ++c) {
      // A cell counts as worked when row plus column is odd: in the 2 by 4 grid, row 0 reads DL UA
      // DL UA and row 1 reads UA DL UA DL.
      const bool worked = (r + c) % 2 == 1;
      QTableWidgetItem* it = sgMults1_->item(r, c);
      it->setText(worked ? "UA" : "DL");
      it->setForeground(color(worked ? kColorMultWkdFont : kColorMultFont));
      it->setBackground(color(worked ? kColorMultWkdBkg : kColorMultBkg));
    }
}

void TPropertiesWin::ElFormPersist1Restore() {
  // The stored settings are read over the defaults and a default-constructed AutoSendSettings.
  ProgramOptions stored = DefaultOptions();
  AutoSendSettings enter;  // the window's design values of the two Enter options
  ReadOptions(ini_, stored, enter);
  // Loading the controls and copying them straight back overwrites options_ and esm_ with the ini
  // file's values, through the same conversions OK uses.
  ControlsFrom(stored, enter);
  CopyControls();
  ApplySamples();
  // Listeners learn that the bound options were replaced.
  emit Restored();
}

void TPropertiesWin::showEvent(QShowEvent* e) {
  // Runs before the base show handling, so the controls are filled before the dialog appears.
  ElFormPersist1Restore();
  QDialog::showEvent(e);
}

void TPropertiesWin::SelectRigPage() { pages_->setCurrentIndex(pages_->count() - 1); }

void TPropertiesWin::bOKClick() {
  // Compared before CopyControls overwrites the stored server and port; both sides are trimmed the
  // same way.
  const bool telnetChanged = FromQ(Edit("eTelnetServer")->text().trimmed()) != options_.Properties.TelnetServer ||
                             Spin("eTelnetPort")->value() != options_.Properties.TelnetPort;
  CopyControls();
  // The ini file gets the values just copied, AutoSendSettings included.
  WriteOptions(ini_, options_, esm_);
  ApplySamples();
  emit OptionsApplied(telnetChanged);
  // accept closes the dialog, also when reached from ChangeAutoCQMode.
  accept();
}

void TPropertiesWin::ChangeAutoCQMode() {
  // Edits left behind by a Cancel must not be applied with it.
  ElFormPersist1Restore();
  // The box gets the opposite of the value just reloaded, so each call flips auto CQ and saves it
  // at once.
  Check("cbAutoCQ")->setChecked(!options_.Properties.AutoCQ);
  bOKClick();
}

}  // namespace quorva
