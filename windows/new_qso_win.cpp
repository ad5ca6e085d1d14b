/*
 * Implements the single-radio "New QSO" entry window: it builds the fields, labels, band squares
 * and multiplier grid, lays them out, and passes each user edit to the EntryModel. It then shows
 * the model's EntryState back through Refresh. The refreshing_ flag keeps the text changes that
 * Refresh makes from flowing back into the model as user edits. Keys reach the window through
 * eventFilter, which runs the window's own keys before the focused field sees them. The send
 * timers' callbacks drive auto-CQ, type-ahead of the call and auto call termination.
 * RestoreSettings and StoreSettings keep the placement, the S&P flag and the last band in the ini
 * file.
 */
#include "windows/new_qso_win.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>
#include <cmath>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/numbers.h"
#include "engine/translate.h"
#include "platform/cw_buffer/keyer_char_buffer.h"
#include "windows/desk_hot_keys.h"
#include "windows/entry_widgets.h"
#include "windows/form_persist.h"
#include "windows/qt_convert.h"
#include "windows/typed_ahead_keys.h"

namespace quorva {

namespace {

// RestoreSettings and StoreSettings both use this mask, so whatever parts of the placement are
// written are also the parts read back.
constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;
// Both keys are read and written in kEntrySection; renaming either one leaves any value already
// stored under the old name unread.
constexpr const char* kKeySPFlag = "tmpEdit.Tag";
constexpr const char* kKeyLastBand = "tmpEdit.Text";

// A band's square under the call: navy where the call was worked, white
// where not; the current band's square has a red border, the others black.
// It paints itself: a style sheet or palette set again for a new state costs
// the window a restyle of the widget on the key that changed it.
class BandSquare final : public QFrame {
 public:
  // paintEvent fills the whole rectangle, so Qt can skip clearing the background before each
  // paint.
  explicit BandSquare(QWidget* parent) : QFrame(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  // True when the state changed (and the square will be painted again).
  bool SetState(bool worked, bool current) {
    // Returns false and schedules no repaint when nothing changed; ShowBandSquares relies on this
    // result to skip its setProperty call.
    if (worked == worked_ && current == current_) return false;
    worked_ = worked;
    current_ = current;
    update();
    return true;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), worked_ ? QColor(0x00, 0x00, 0x80) : QColor(Qt::white));
    p.setPen(current_ ? QColor(Qt::red) : QColor(Qt::black));
    // With a one-pixel pen, drawRect covers one pixel more than the rect's width and height, so
    // the rect is shrunk by one; on a 5x5 square the outline then sits on pixels 0 to 4.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  // Both flags start false, so the first SetState(false, false) on a new square returns false.
  bool worked_ = false, current_ = false;
};

}  // namespace

// model_ is created before SetUp; the overrides in this file, such as RestoreSettings and Refresh,
// dereference model_ without checking it.
TNewQSOWin::TNewQSOWin(EntryEnvironment env, EntryPorts ports, IniFile& ini, EntryRules rules, QWidget* parent)
    : EntryWindowOn(ini, parent) {
  setObjectName("NewQSOWin");
  setMinimumSize(318, 276);
  GuardBoxes(ports);
  txBuffer_ = ports.TxBuffer;
  model_ = std::make_unique<EntryModel>(env, ports, rules);
  SetUp();
}

TNewQSOWin::~TNewQSOWin() = default;

void TNewQSOWin::BuildControls() {
  // Each field's event filter is this window, so eventFilter sees its keys and focus changes
  // first. Only the upper-case fields get a validator, and only the call field's validator is
  // chat-aware.
  auto edit = [this](const char* name, bool upper, bool chatAware = false) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (upper) e->setValidator(new UpperCaseValidator(chatAware, e));
    e->installEventFilter(this);
    return e;
  };
  auto label = [this](const char* name, const char* text = "") {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(name);
    return l;
  };
  // A call that starts with a backslash is chat text, and eCallKeyPress lets a space through into
  // it.
  eCall_ = edit("eCall", true, true);
  eRST_S_ = edit("eRST_S", false);
  eRST_R_ = edit("eRST_R", false);
  eSent_ = edit("eSent", true);
  eRcvd_ = edit("eRcvd", true);
  eNote_ = edit("eNote", false);
  MarkTakesText(eNote_);
  BuildTime();
  eFreq_ = edit("eFreq", false);
  // The two frequency fields are filled only by Refresh from the model, so the user cannot type in
  // them.
  eFreq_->setReadOnly(true);
  eOnFreq_ = edit("eOnFreq", false);
  eOnFreq_->setReadOnly(true);

  cbMode_ = new QComboBox(this);
  cbMode_->setObjectName("cbMode");
  cbBand_ = new QComboBox(this);
  cbBand_->setObjectName("cbBand");
  BuildDate();
  // The lists are filled by each contest selection, after the window exists.
  cbMode_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbBand_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbMode_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  cbBand_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  // The combos are filtered too, so window keys such as keyer speed still work while a combo has
  // focus.
  for (QComboBox* cb : {cbMode_, cbBand_}) cb->installEventFilter(this);

  lblLastCQ_ = label("lblLastCQ", "None");
  // The filter on this label is what turns a click into LastCQClick in eventFilter.
  lblLastCQ_->installEventFilter(this);
  lblLastCQ_->setToolTip("The frequency of the last CQ; a click tunes the rig back to it");
  // Two frequencies stand side by side: each says what it is.
  lblLastCQCaption_ = label("lblLastCQCaption", "CQ:");
  lblFreqCaption_ = label("lblFreqCaption", "TRX:");
  eFreq_->setToolTip("The rig's frequency");
  lblCountry_ = label("lblCountry");
  lblITU_ = label("lblITU");
  lblCQ_ = label("lblCQ");
  lblSun_ = label("lblSun");
  lblDistance_ = label("lblDistance");
  lblHead_ = label("lblHead");
  lDamaged_ = label("lDamaged");
  lDamaged_->setStyleSheet(QStringLiteral("color: red;"));
  // The label stays hidden until ShowDamagedPoints gets a count above zero.
  lDamaged_->hide();

  Shape1_ = new QFrame(this);
  Shape1_->setObjectName("Shape1");
  // The grey frame, with the grid inset one pixel by the layout margins below, gives the grid a
  // one-pixel grey border.
  Shape1_->setStyleSheet("QFrame#Shape1 { background: grey; }");
  sgMults_ = MakeMultGrid(Shape1_, "sgMults");
  auto* shapeLayout = new QVBoxLayout(Shape1_);
  shapeLayout->setContentsMargins(1, 1, 1, 1);
  shapeLayout->addWidget(sgMults_);

  // The squares start hidden; ShowBandSquares shows one for each entry of WorkedBands, up to the
  // size of shp_.
  for (std::size_t i = 0; i < shp_.size(); ++i) {
    auto* f = new BandSquare(this);
    f->setObjectName(QString("shp%1").arg(i + 1));
    f->setFixedSize(5, 5);
    f->hide();
    shp_[i] = f;
  }

  sbCQ_ = new QToolButton(this);
  sbCQ_->setObjectName("sbCQ");
  sbCQ_->setCheckable(true);
  // NoFocus keeps a click on RUN/S&P from taking focus away from the field the operator is typing
  // in.
  sbCQ_->setFocusPolicy(Qt::NoFocus);
  BuildFrame(lDamaged_);

  MasterDTATimer_ = new QTimer(this);
  MasterDTATimer_->setObjectName("MasterDTATimer");
  // Single-shot at 250 ms and restarted on every call edit, so the partial-call update runs only
  // after 250 ms with no typing.
  MasterDTATimer_->setSingleShot(true);
  MasterDTATimer_->setInterval(250);
  sendTimers_ = new EntrySendTimers(this);
  // Made after the fields, it goes after them when the window does.
  UseKeptPanels(this, {eCall_, eRST_S_, eRST_R_, eSent_, eRcvd_, eNote_});
}

// The call and the square row span both grid columns. The RST fields sit in column 0 beside Sent
// and Rcvd, and the equal stretch factors give the fields and the multiplier frame half the width
// each.
void TNewQSOWin::LayOut() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 0);
  auto* upper = new QHBoxLayout;
  auto* fields = new QGridLayout;
  fields->addWidget(eCall_, 0, 0, 1, 2);
  auto* squares = new QHBoxLayout;
  squares->setSpacing(2);
  for (QFrame* f : shp_) squares->addWidget(f);
  squares->addStretch();
  fields->addLayout(squares, 1, 0, 1, 2);
  fields->addWidget(eRST_S_, 2, 0);
  fields->addWidget(eSent_, 2, 1);
  fields->addWidget(eRST_R_, 3, 0);
  fields->addWidget(eRcvd_, 3, 1);
  fields->addWidget(eNote_, 4, 0, 1, 2);
  upper->addLayout(fields, 1);
  upper->addSpacing(10);
  upper->addWidget(Shape1_, 1);
  top->addLayout(upper);

  auto* info = new QHBoxLayout;
  for (QLabel* l : {lblCountry_, lblITU_, lblCQ_, lblSun_, lblDistance_, lblHead_}) info->addWidget(l);
  // The labels that change while the operator types or every second paint
  // their own background: the window behind them is not painted again.
  for (QLabel* l : {lblCountry_, lblITU_, lblCQ_, lblSun_, lblDistance_, lblHead_, rcUTC_}) l->setAutoFillBackground(true);
  // Nor do they lay the window out again: each keeps its size while the
  // operator types, as wide as its widest usual text.
  MakeSteady(lblCountry_, QStringLiteral("[NA] United States of America"));
  MakeSteady(lblITU_, QStringLiteral("88"));
  MakeSteady(lblCQ_, QStringLiteral("88"));
  MakeSteady(lblSun_, QStringLiteral("88:88 / 88:88"));
  MakeSteady(lblDistance_, QStringLiteral("88888 / 88888 km"));
  MakeSteady(lblHead_, QStringLiteral("888 / 888"));
  info->addStretch();
  top->addLayout(info);

  auto* lower = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{cbMode_, cbBand_, eDate_, eTime_, rcUTC_, sbCQ_, lblLastCQCaption_,
                                                   lblLastCQ_})
    lower->addWidget(w);
  // The rig's frequency and the spot on it never shrink below what they show,
  // however narrow the window: the other fields and the stretch give way.
  // They have a row of their own, so that the window fits a 1024-pixel screen.
  auto* rig = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{lblFreqCaption_, eFreq_, eOnFreq_}) rig->addWidget(w);
  // For example, the minimum width of eFreq_ is the pixel width of "1296000.000" in the field's
  // font plus 12.
  const QFontMetrics fm(eFreq_->fontMetrics());
  const int frame = 12;  // the line edit's frame and text margins
  eFreq_->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("1296000.000")) + frame);
  eOnFreq_->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("1296000.0 - WW9WWW/WW")) + frame);
  lower->addStretch();
  rig->addStretch();
  rig->addWidget(bSave_);
  rig->addWidget(ClearButton_);
  top->addLayout(lower);
  top->addLayout(rig);
  top->addWidget(ElStatusBar1_);
}

// While Refresh is writing the call, eCallChange is skipped so the model is not told its own
// value; only the partial-call timer restarts.
void TNewQSOWin::Connect() {
  connect(eCall_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!refreshing_)
      eCallChange(t);
    else
      MasterDTATimer_->start();  // a call cleared after a save: the calls window follows it
  });
  // Each remaining field is mapped to the EntryField the model stores it under.
  const std::pair<QLineEdit*, EntryField> others[] = {{eRST_S_, EntryField::RSTSent}, {eSent_, EntryField::Sent},
                                                      {eRST_R_, EntryField::RSTRcvd}, {eRcvd_, EntryField::Rcvd},
                                                      {eNote_, EntryField::Note},     {eTime_, EntryField::Time}};
  for (const auto& [e, field] : others)
    connect(e, &QLineEdit::textChanged, this, [this, field = field](const QString& t) {
      if (!refreshing_) Run([&] { model_->SetField(field, FromQ(t)); });
    });
  connect(eDate_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    // An invalid date never reaches the model.
    if (!refreshing_ && d.isValid()) model_->SetDate(FromQDate(d));
  });
  // activated is emitted only when the user picks an item, so FillEntryCombo in Refresh does not
  // trigger SelectMode or SelectBand.
  connect(cbMode_, &QComboBox::activated, this, [this](int i) { cbModeChange(i); });
  connect(cbBand_, &QComboBox::activated, this, [this](int i) { cbBandChange(i); });
  connect(sbCQ_, &QToolButton::clicked, this, [this] { sbCQClick(); });
  connect(MasterDTATimer_, &QTimer::timeout, this, [this] { MasterDTATimerTimer(); });
  // The grid is for display only: a click resets its current cell to (0, 0) and hands focus back
  // to the call field.
  connect(sgMults_, &QTableWidget::cellClicked, this, [this] {
    sgMults_->setCurrentCell(0, 0);
    eCall_->setFocus();
  });
  ConnectSendTimers();
}

void TNewQSOWin::ConnectSendTimers() {
  sendTimers_->OnAutoCQ = [this] {
    // Switched off meanwhile: the repetition ends here instead of keying on.
    if (!model_->Options().Properties.AutoCQ) {
      StopAutoCQ();
      return;
    }
    // While searching and pouncing the rig is on another station's frequency.
    if (State().SPMode) return;
    // The macro is sent only when its number is between 1 and 65535, the range of SendMacro's
    // argument; 0, a negative number or 70000 sends nothing.
    const int32_t n = model_->Options().Properties.MacroAutoCQ;
    if (n > 0 && n <= 0xFFFF) model_->SendMacro(static_cast<uint16_t>(n));
  };
  sendTimers_->OnCountdown = [this](const QString& text) { panels_[2]->setText(text); };
  // When typing pauses, the type-ahead state is cleared and the Insert macro follows the call that
  // was already keyed.
  sendTimers_->OnTypeAheadEnd = [this] {
    Run([&] { model_->SetTypeAhead(false); });
    model_->SendMacro(model_->AutoSend().MacroIns);
  };
  sendTimers_->OnAutoCallTerminate = [this] {
    // With an empty call nothing is terminated, and the callback returns false.
    if (eCall_->text().trimmed().isEmpty()) return false;
    Run([&] { model_->AutoCallTerminated(); });
    return true;
  };
}

void TNewQSOWin::StopAutoCQ() {
  sendTimers_->StopAutoCQ();
  // The panel keeps showing "A-CQ" while the auto-CQ option is on, even though the repetition has
  // stopped.
  panels_[2]->setText(model_->Options().Properties.AutoCQ ? "A-CQ" : "");
}

void TNewQSOWin::StartAutoCQ() { sendTimers_->StartAutoCQ(model_->Options().Properties.AutoCQInterval); }

void TNewQSOWin::ShowTXState(bool transmitting) { panels_[3]->setText(transmitting ? "TX" : ""); }

// Returns false when the option is off, so Insert falls through to the next step of WindowKey in
// eventFilter. Otherwise the whole call is keyed, and OnTypeAheadEnd later sends the Insert macro.
bool TNewQSOWin::InsertSendsCall() {
  if (!model_->AutoSend().InsSendsCall) return false;
  Run([&] { model_->SetTypeAhead(true); });
  PutToTxBuffer(eCall_->text());
  sendTimers_->StartTypeAhead();
  return true;
}

void TNewQSOWin::PutToTxBuffer(const QString& text) {
  // txBuffer_ may be empty or may return null; either way nothing is keyed.
  KeyerCharBuffer* buffer = txBuffer_ ? txBuffer_() : nullptr;
  if (!buffer) return;
  // Text is converted to CP1251, so each byte put into the buffer is one character.
  for (char ch : Utf8ToCp1251(FromQ(text))) buffer->PutSymToTxBuffer(static_cast<uint8_t>(ch));
}

void TNewQSOWin::RestoreSettings() {
  RestoreFormPlacement(ini_, *this, kPlacement);
  // The stored S&P flag is read, but every start begins in RUN.
  Run([&] { model_->RestoreRunState(); });
  const std::string band = ini_.ReadString(kEntrySection, kKeyLastBand);
  // An empty stored band leaves the model's own band in place.
  if (!band.empty()) model_->SetLastBand(band);
  panels_[2]->setText(model_->AutoCQChecked() ? "A-CQ" : "");
}

bool TNewQSOWin::StoreSettings() {
  IniFile::Batch batch(ini_);  // one save for the window
  bool ok = StoreFormPlacement(ini_, *this, kPlacement);
  // Each write sits left of && so it runs even after an earlier failure; ok ends false if any step
  // failed.
  ok = ini_.WriteInteger(kEntrySection, kKeySPFlag, State().SPMode ? 1 : 0) && ok;
  ok = ini_.WriteString(kEntrySection, kKeyLastBand, State().LastBand) && ok;
  return batch.End() && ok;
}

// --- Operations -------------------------------------------------------------

void TNewQSOWin::FormActivate() { Run([&] { model_->FormActivate(isActiveWindow()); }); }

void TNewQSOWin::SessionSetup() { Run([&] { model_->SessionSetup(); }); }

void TNewQSOWin::NextSentExchange() { Run([&] { model_->NextSentExchange(); }); }

void TNewQSOWin::TakeServerSerial(const std::string& serial) { Run([&] { model_->TakeServerSerial(serial); }); }

void TNewQSOWin::EditRecord(const TQSOData& q) { Run([&] { model_->LoadForEdit(q); }); }

// Whether the window is active is passed to the model with each poll.
void TNewQSOWin::PollRig() { Run([&] { model_->PollRig(isActiveWindow()); }); }

void TNewQSOWin::eCallChange(const QString& text) {
  // Every change of the call restarts the 250 ms pause before the partial-call update.
  MasterDTATimer_->start();
  Run([&] { model_->SetCall(FromQ(text)); });
  if (text.startsWith(QLatin1Char('\\'))) eCall_->end(false);
}

void TNewQSOWin::eCallExit() { Run([&] { model_->CallExit(); }); }

void TNewQSOWin::cbModeChange(int index, bool withSender) { Run([&] { model_->SelectMode(index, withSender); }); }

void TNewQSOWin::cbBandChange(int index) { Run([&] { model_->SelectBand(index); }); }

void TNewQSOWin::sbCQClick() { Run([&] { model_->ToggleRunSP(); }); }

void TNewQSOWin::SpotToCall() { Run([&] { model_->SpotToCall(); }); }

void TNewQSOWin::MasterDTATimerTimer() {
  // Stopping a single-shot timer that has just fired has no further effect.
  MasterDTATimer_->stop();
  // Only the partial-call list follows the pause: the entry itself is as the
  // last key left it, so it is not shown again.
  model_->MasterDTATimer();
}

void TNewQSOWin::UpdateFontColors() {
  const auto& fonts = model_->Options().FontSettings;
  // The call field, the exchange fields and the remaining controls each take their own font slot
  // from FontSettings.
  eCall_->setFont(ToQFont(fonts[kFontCallField]));
  for (QLineEdit* e : {eSent_, eRcvd_, eRST_S_, eRST_R_}) e->setFont(ToQFont(fonts[kFontExchField]));
  const QFont small = ToQFont(fonts[kFontOtherFields]);
  ShowFrameFonts(small);
  for (QComboBox* cb : {cbMode_, cbBand_}) cb->setFont(small);
  // The date is read whole too, whatever the window's width.
  eDate_->setMinimumWidth(eDate_->sizeHint().width());
  update();
}

// --- Showing the model ------------------------------------------------------

void TNewQSOWin::Refresh() {
  // The previous flag is restored rather than cleared, so a Refresh nested inside another keeps
  // the outer one's guard in force.
  const bool was = refreshing_;
  refreshing_ = true;
  const EntryState& s = State();
  SetText(eCall_, s.Call);
  SetText(eRST_S_, s.RSTSent);
  SetText(eRST_R_, s.RSTRcvd);
  SetText(eSent_, s.Sent);
  SetText(eRcvd_, s.Rcvd);
  SetText(eNote_, s.Note);

  ShowCallColour(eCall_, s.CallColor);

  FillEntryCombo(cbMode_, s.Modes, s.ModeIndex);
  FillEntryCombo(cbBand_, s.Bands, s.BandIndex);

  ShowFrame(model_->PostContest(), s.Date, s.Message, s.MessageRed, model_->Options().Properties.HideButtons);
  // The title is set only when it differs, which spares a repaint of the title on each key.
  if (windowTitle() != ToQ(s.Caption)) setWindowTitle(ToQ(s.Caption));
  SetText(eFreq_, s.FreqText);
  // The frequency turns red while the rig is lost, and the style is set only when it changes.
  if (const QString css = s.RigLost ? "color: red;" : ""; eFreq_->styleSheet() != css) eFreq_->setStyleSheet(css);
  SetText(eOnFreq_, s.OnFreqText);
  // The font is replaced only when its strike-out differs from the state, which avoids a relayout
  // on every refresh.
  if (eOnFreq_->font().strikeOut() != s.OnFreqStruckOut) {
    QFont onFreqFont = eOnFreq_->font();
    onFreqFont.setStrikeOut(s.OnFreqStruckOut);
    eOnFreq_->setFont(onFreqFont);
  }
  SetText(lblLastCQ_, s.LastCQText);
  const bool showLastCQ = model_->Options().Properties.ShowLastCQ;
  lblLastCQ_->setVisible(showLastCQ);
  lblLastCQCaption_->setVisible(showLastCQ);
  SetSteadyText(lblCountry_, s.Labels.Country);
  SetSteadyText(lblITU_, s.Labels.ITU);
  SetSteadyText(lblCQ_, s.Labels.CQ);
  SetSteadyText(lblSun_, s.Labels.Sun);
  SetSteadyText(lblDistance_, s.Labels.Distance);
  SetSteadyText(lblHead_, s.Labels.Head);

  // Checked means RUN; the doubled ampersand makes the button show "S&P" rather than treating & as
  // a mnemonic marker.
  sbCQ_->setChecked(!s.SPMode);
  if (const QString t = s.SPMode ? "S&&P" : "RUN"; sbCQ_->text() != t) sbCQ_->setText(t);

  const bool showRST = model_->Options().Properties.ShowRST;
  eRST_S_->setVisible(showRST);
  eRST_R_->setVisible(showRST);

  ShowMultGrid();
  ShowBandSquares();
  refreshing_ = was;
}

void TNewQSOWin::ShowDamagedPoints(int32_t count) {
  // A count of 1 gives "... 1 contact" and 3 gives "... 3 contacts"; zero or less hides the label.
  lDamaged_->setVisible(count > 0);
  if (count > 0)
    lDamaged_->setText(ToQ(Translate("Damaged points scored again:") + " " + IntToStr(count) + " " +
                           Translate(count == 1 ? "contact" : "contacts")));
}

void TNewQSOWin::ShowExtCounter(const QString& text, bool alarm) {
  // The counter lives in cell (0, 0) of the multiplier grid, and that cell's item is created the
  // first time it is needed.
  QTableWidgetItem* it = sgMults_->item(0, 0);
  if (!it) {
    it = new QTableWidgetItem;
    it->setTextAlignment(Qt::AlignCenter);
    sgMults_->setItem(0, 0, it);
  }
  if (it->text() != text) it->setText(text);
  // An alarm shows yellow on red; otherwise white on navy.
  it->setBackground(alarm ? QColor(Qt::red) : QColor(0, 0, 0x80));
  it->setForeground(alarm ? QColor(Qt::yellow) : QColor(Qt::white));
}

void TNewQSOWin::ShowMultGrid() { ShowMultGridRows(sgMults_, State().MultHeader, State().MultRows, shownMults_); }

void TNewQSOWin::ShowBandSquares() {
  const EntryState& s = State();
  for (std::size_t i = 0; i < shp_.size(); ++i) {
    QFrame* f = shp_[i];
    // With three entries in WorkedBands, squares 0 to 2 are shown and the rest hidden; the square
    // whose index equals BandIndex gets the red border.
    const bool shown = i < s.WorkedBands.size();
    f->setVisible(shown);
    if (!shown) continue;
    const bool worked = s.WorkedBands[i];
    const bool current = static_cast<int>(i) == s.BandIndex;
    // Each key shows the squares again: a square is painted only when it changed.
    if (static_cast<BandSquare*>(f)->SetState(worked, current)) f->setProperty("worked", worked);
  }
}

void TNewQSOWin::ApplyFocus() {
  // The model hands over its pending focus request. Line edits go through FocusField with the
  // AtStart flag, the date gets focus directly, the combos only while the window is visible, and
  // any other field is ignored.
  const FocusRequest r = model_->TakeFocus();
  QLineEdit* target = nullptr;
  switch (r.Field) {
    case EntryField::Call:
      target = eCall_;
      break;
    case EntryField::Rcvd:
      target = eRcvd_;
      break;
    case EntryField::Time:
      target = eTime_;
      break;
    case EntryField::Date:
      eDate_->setFocus();
      return;
    case EntryField::Band:
    case EntryField::Mode:
      if (isVisible()) (r.Field == EntryField::Band ? cbBand_ : cbMode_)->setFocus();
      return;
    default:
      return;
  }
  FocusField(target, r.AtStart);
}

// --- Keys -------------------------------------------------------------------

bool TNewQSOWin::eventFilter(QObject* watched, QEvent* event) {
  // While a box is open, the window handles none of its keys or clicks.
  if (BoxOpen()) return QWidget::eventFilter(watched, event);
  // A field's key release is swallowed here.
  if (IsFieldKeyRelease(watched, event)) return true;
  switch (event->type()) {
    case QEvent::KeyPress: {
      EntryKeySteps steps;
      // The steps short-circuit in order: window keys first, then Insert, then Backspace, which
      // edits the last QSO only when the call field is empty.
      steps.WindowKey = [&](QKeyEvent* e) {
        return FormKeyDown(e) || (e->key() == Qt::Key_Insert && InsertSendsCall()) ||
               BackspaceEditsLast(e, watched == eCall_ && eCall_->text().isEmpty(),
                                  model_->Options().Properties.BackspaceEditsLast);
      };
      if (watched == eCall_) steps.CallTyped = [this](QKeyEvent* e) { return eCallKeyPress(e); };
      if (watched == eRcvd_) steps.RcvdTyped = [this](QKeyEvent* e) { return eRcvdKeyPress(e); };
      if (RouteKey(watched, static_cast<QKeyEvent*>(event), std::move(steps))) return true;
      break;
    }
    case QEvent::FocusOut:
      // Leaving the call field stops the auto call termination countdown; eCallExit runs only when
      // LeavesField judges that focus has really left the field.
      if (watched == eCall_) sendTimers_->StopAutoCallTerminate();
      if (watched == eCall_ && LeavesField(*static_cast<QFocusEvent*>(event))) eCallExit();
      break;
    case QEvent::FocusIn:
      if (watched == eRcvd_) Run([&] { model_->RcvdEnter(); });
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // Both a click and a double click on the last-CQ label go to the model and are consumed.
      if (watched == lblLastCQ_) {
        Run([&] { model_->LastCQClick(); });
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

bool TNewQSOWin::FormKeyDown(QKeyEvent* e) {
  // Common keys win over the speed keys below. Plus, equals, minus and underscore need Ctrl, but
  // PageUp and PageDown work alone.
  if (CommonKeyDown(e)) return true;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const int key = e->key();
  // The plus-and-equals and minus keys, on the main keyboard or the pad.
  if ((ctrl && (key == Qt::Key_Plus || key == Qt::Key_Equal)) || key == Qt::Key_PageUp) {
    model_->SendKeyerCode(kKeyerSpeedUp);
    return true;
  }
  if ((ctrl && (key == Qt::Key_Minus || key == Qt::Key_Underscore)) || key == Qt::Key_PageDown) {
    model_->SendKeyerCode(kKeyerSpeedDown);
    return true;
  }
  return false;
}

void TNewQSOWin::ClusterKey() {
  // Nothing happens when the model has no cluster line or no handler is set.
  if (const auto line = model_->ClusterDXLine(); line && OnClusterLine) OnClusterLine(*line);
}

// The Enter is spent on the spot even when the rig cannot be read.
void TNewQSOWin::SpotKey() { Run([&] { model_->SpotCall(); }); }

void TNewQSOWin::PartialCallsKey() {
  if (OnShowPartialCalls) OnShowPartialCalls();
}

void TNewQSOWin::FirstPartialCallKey() {
  // The call is trimmed, and an empty result does nothing. setText then goes through textChanged
  // and eCallChange, as if the call had been typed.
  const std::string call = FirstPartialCall ? Trim(FirstPartialCall()) : std::string();
  if (call.empty()) return;
  eCall_->setFocus();
  eCall_->setText(ToQ(call));
  eCall_->end(false);
}

void TNewQSOWin::EscapeKey() {
  // The Insert macro waiting behind the typed-ahead call is stopped too.
  if (sendTimers_->TypeAhead()) {
    sendTimers_->CancelTypeAhead();
    Run([&] { model_->SetTypeAhead(false); });
  }
  model_->SendMacro(0);
}

bool TNewQSOWin::OwnCharKey(const QString& t) {
  // Only "=" and "*" are this window's own characters; both copy the spot into the call.
  if (t != "=" && t != "*") return false;
  SpotToCall();
  return true;
}

bool TNewQSOWin::eCallKeyPress(QKeyEvent* e) {
  // In chat text a space returns false, so it is typed into the field instead of acting as a
  // command.
  const bool chat = eCall_->text().startsWith(QLatin1Char('\\'));
  if (e->key() == Qt::Key_Space && chat) return false;
  const QChar k = e->text().at(0);
  const bool callChar = IsCallChar(k);
  const AutoSendSettings& esm = model_->AutoSend();
  if (IsEnter(e->key())) {
    // On Enter the model first tries the call as a command. Otherwise the termination countdown
    // restarts and CallEnter runs, and if CallEnter returns true the Enter falls through to be
    // handled like Space.
    bool done = false;
    Run([&] { done = model_->CallCommand(); });
    if (done) return true;
    if (esm.AutoCallTerminate) sendTimers_->RestartAutoCallTerminate(esm.AutoCallTerminateMs);
    bool space = false;
    Run([&] { space = model_->CallEnter(); });
    if (!space) return true;
  } else if (e->key() != Qt::Key_Space) {
    if (callChar && esm.AutoCallTerminate) sendTimers_->RestartAutoCallTerminate(esm.AutoCallTerminateMs);
    // Type-ahead keys the character as typed; the field shows it in capitals.
    if (callChar && sendTimers_->TypeAhead()) {
      // Each typed call character is keyed at once and restarts the type-ahead pause, so the
      // Insert macro waits until typing stops.
      PutToTxBuffer(QString(k));
      sendTimers_->StartTypeAhead();
    }
    return false;
  }
  Run([&] { model_->CallSpace(); });
  return true;
}

bool TNewQSOWin::eRcvdKeyPress(QKeyEvent* e) {
  // The first action runs for Return in the received field and the second when a character is
  // typed there.
  return RcvdKeyPress(e, [this] { model_->RcvdReturn(); }, [this] { model_->SetRcvdTyped(); });
}

}  // namespace quorva
