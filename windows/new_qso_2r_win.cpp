/*
 * Qt front end of the two-radio entry window. Each radio has its own group box of fields, boxes, a
 * multiplier grid and a RUN/S&P button, held in radios_. The widgets hold no logic of their own.
 * Edits, keys, timer ticks and every operation are passed to the TwoRadioModel inside Run. Refresh
 * copies the model's TwoRadioState back into both radios, the frame and the timers, with
 * refreshing_ set so the fields' change signals do not send those values back to the model. Focus
 * is chosen by the model and applied through ApplyFocus. Window placement and each radio's S&P tag
 * are kept under the 2R section of the ini file.
 */
#include "windows/new_qso_2r_win.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "windows/entry_widgets.h"
#include "windows/form_persist.h"
#include "windows/qt_convert.h"
#include "windows/typed_ahead_keys.h"

namespace quorva {

namespace {

// Window state, position and size are stored and restored.
constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;
constexpr QSize kLeast(308, 178);
// Ini keys for the S&P tag of radio 1 and radio 2, indexed by radio - 1.
constexpr const char* kKeyTag[2] = {"tmpEdit1.Tag", "tmpEdit2.Tag"};
// Background of the group box of the radio that currently has focus.
const char* const kCurrentRadioColour = "#A6CAF0";

// The window's layout, never less than the window's own least size: the
// window takes the larger of the two as its least.
class AtLeast final : public QVBoxLayout {
 public:
  AtLeast(QWidget* window, QSize least) : QVBoxLayout(window), least_(least) {}
  // For example, if the inner layout needs 250x200, the window's least size is 308x200.
  QSize minimumSize() const override { return QVBoxLayout::minimumSize().expandedTo(least_); }

 private:
  QSize least_;
};

}  // namespace

TNewQSO2RWin::TNewQSO2RWin(EntryEnvironment env, TwoRadioPorts ports, IniFile& ini, EntryRules rules,
                           QWidget* parent)
    : EntryWindowOn(ini, parent) {
  // The object name is also the section StoreSettings and RestoreSettings use.
  setObjectName(ToQ(std::string(kEntry2RSection)));
  // A starting ceiling. RestoreSettings raises it when the fields need more height.
  setMaximumHeight(247);
  // Uses ports.Entry before the next line moves ports into the model.
  GuardBoxes(ports.Entry);
  model_ = std::make_unique<TwoRadioModel>(env, std::move(ports), rules);
  SetUp();
}

TNewQSO2RWin::~TNewQSO2RWin() = default;

void TNewQSO2RWin::BuildRadio(int n) {
  // Radios are numbered 1 and 2, and radio n is radios_[n - 1].
  RadioWidgets& r = radios_[static_cast<std::size_t>(n - 1)];
  const QString k = QString::number(n);
  auto edit = [this, &r, &k](const char* base) {
    auto* e = new QLineEdit(r.gb);
    e->setObjectName(QString::fromLatin1(base) + k);
    e->setValidator(new UpperCaseValidator(false, e));
    // The filter sends every key and focus event of the fields through eventFilter.
    e->installEventFilter(this);
    return e;
  };
  r.gb = new QGroupBox(this);
  // These names are the selectors of the style sheets built in ShowRadio.
  r.gb->setObjectName(n == 1 ? "gbLeft" : "gbRight");
  r.eCall = edit("eCall");
  r.eSent = edit("eSent");
  r.eRcvd = edit("eRcvd");
  auto combo = [this, &r, &k](const char* base) {
    auto* cb = new QComboBox(r.gb);
    cb->setObjectName(QString::fromLatin1(base) + k);
    cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cb->installEventFilter(this);
    return cb;
  };
  r.cbMode = combo("cbMode");
  r.cbBand = combo("cbBand");
  r.Shape = new QFrame(r.gb);
  r.Shape->setObjectName("Shape" + k);
  // The rule selects the frame by name, so the grey does not spread to the grid inside it.
  r.Shape->setStyleSheet("QFrame#Shape" + k + " { background: grey; }");
  r.sgMults = MakeMultGrid(r.Shape, ("sgMults" + k).toLatin1().constData());
  // The grid only shows: it takes no clicks.
  r.sgMults->setEnabled(false);
  r.sgMults->setColumnCount(7);
  // It shows every band and row whole (see ShowRadio): nothing to scroll to.
  r.sgMults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  r.sgMults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* shapeLayout = new QVBoxLayout(r.Shape);
  shapeLayout->setContentsMargins(1, 1, 1, 1);
  shapeLayout->addWidget(r.sgMults);
  r.sbCQ = new QToolButton(r.gb);
  r.sbCQ->setObjectName("sbCQ" + k);
  r.sbCQ->setCheckable(true);
  // Clicking the button leaves focus in the entry field.
  r.sbCQ->setFocusPolicy(Qt::NoFocus);

  auto* grid = new QGridLayout(r.gb);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->addWidget(r.eCall, 0, 0, 1, 2);
  grid->addWidget(r.eSent, 1, 0);
  grid->addWidget(r.eRcvd, 1, 1);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(r.cbMode);
  boxes->addWidget(r.cbBand);
  boxes->addWidget(r.sbCQ);
  boxes->addStretch();
  grid->addLayout(boxes, 2, 0, 1, 2);
  // The multiplier frame takes the third column across all three rows.
  grid->addWidget(r.Shape, 0, 2, 3, 1);
}

void TNewQSO2RWin::BuildControls() {
  BuildRadio(1);
  BuildRadio(2);
  BuildDate();
  BuildTime();
  BuildFrame();

  auto timer = [this](const char* name, int ms, bool single) {
    auto* t = new QTimer(this);
    t->setObjectName(name);
    t->setInterval(ms);
    t->setSingleShot(single);
    return t;
  };
  // Timer1 repeats, but Timer1Timer stops it on its first tick. The CQ timer's interval is set by
  // SyncTimers. The auto-terminate timer is restarted with the model's delay on each call
  // character.
  Timer1_ = timer("Timer1", 1000, false);
  CQTimer_ = timer("CQTimer", 30000, false);
  CQClock_ = timer("CQClock", 1000, false);
  AutoCallTerminateTimer_ = timer("AutoCallTerminateTimer", 500, true);
}

void TNewQSO2RWin::LayOut() {
  auto* top = new AtLeast(this, kLeast);
  top->setContentsMargins(4, 4, 4, 0);
  // Never smaller than its fields and band grids need: a window manager, the
  // operator's mouse or a place stored for smaller grids would cut the grids.
  top->setSizeConstraint(QLayout::SetMinimumSize);
  auto* radios = new QHBoxLayout;
  radios->addWidget(radios_[0].gb, 1);
  radios->addWidget(radios_[1].gb, 1);
  top->addLayout(radios);
  auto* lower = new QHBoxLayout;
  // Date, time and UTC go on the left, the buttons on the right.
  for (QWidget* w : std::initializer_list<QWidget*>{eDate_, eTime_, rcUTC_}) lower->addWidget(w);
  lower->addStretch();
  lower->addWidget(bSave_);
  lower->addWidget(ClearButton_);
  top->addLayout(lower);
  top->addWidget(ElStatusBar1_);
}

void TNewQSO2RWin::Connect() {
  for (int n = 1; n <= 2; ++n) {
    const RadioWidgets& r = Radio(n);
    connect(r.eCall, &QLineEdit::textChanged, this, [this, n](const QString& t) {
      // n is captured by value, so each radio's handlers reach their own radio.
      if (!refreshing_) Run([&] { model_->SetCall(n, FromQ(t)); });
    });
    connect(r.eSent, &QLineEdit::textChanged, this, [this, n](const QString& t) {
      if (!refreshing_) Run([&] { model_->SetSent(n, FromQ(t)); });
    });
    connect(r.eRcvd, &QLineEdit::textChanged, this, [this, n](const QString& t) {
      if (!refreshing_) Run([&] { model_->SetRcvd(n, FromQ(t)); });
    });
    // activated fires only on the user's choice, so combo fills during Refresh do not reach the
    // model and need no refreshing_ check.
    connect(r.cbMode, &QComboBox::activated, this, [this, n](int i) { Run([&] { model_->SelectMode(n, i); }); });
    connect(r.cbBand, &QComboBox::activated, this, [this, n](int i) { Run([&] { model_->SelectBand(n, i); }); });
    connect(r.sbCQ, &QToolButton::clicked, this, [this, n] { sbCQClick(n); });
  }
  connect(eTime_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!refreshing_) model_->SetTime(FromQ(t));
  });
  connect(eDate_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    // An invalid date is not passed on.
    if (!refreshing_ && d.isValid()) model_->SetDate(FromQDate(d));
  });
  connect(Timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(CQTimer_, &QTimer::timeout, this, [this] { CQTimerTimer(); });
  connect(CQClock_, &QTimer::timeout, this, [this] { CQClockTick(); });
  connect(AutoCallTerminateTimer_, &QTimer::timeout, this, [this] { AutoCallTerminateTimerTimer(); });
}

void TNewQSO2RWin::RestoreSettings() {
  // Until a size is stored, the one its fields need; never lower than they need.
  setMaximumHeight(std::max(maximumHeight(), sizeHint().height()));
  // Grows to the size hint, within the ceiling. The stored placement restored next can then move
  // and resize the window.
  resize(sizeHint().expandedTo(size()).boundedTo(maximumSize()));
  RestoreFormPlacement(ini_, *this, kPlacement);
  const std::string section(kEntry2RSection);
  // Any non-zero stored value puts that radio in S&P.
  model_->RestoreRunState(ini_.ReadInteger(section, kKeyTag[0], 0) != 0,
                          ini_.ReadInteger(section, kKeyTag[1], 0) != 0);
}

bool TNewQSO2RWin::StoreSettings() {
  IniFile::Batch batch(ini_);  // one save for the window
  bool ok = StoreFormPlacement(ini_, *this, kPlacement);
  const std::string section(kEntry2RSection);
  for (int n = 1; n <= 2; ++n)
    ok = ini_.WriteInteger(section, kKeyTag[n - 1], State().Radio(n).SPTag ? 1 : 0) && ok;
  return batch.End() && ok;
}

// --- Operations -------------------------------------------------------------

void TNewQSO2RWin::FormActivate() { Run([&] { model_->FormActivate(); }); }

void TNewQSO2RWin::StepBand(bool up) { Run([&] { model_->StepBand(up); }); }

void TNewQSO2RWin::ContestChanged() { Run([&] { model_->ContestChanged(); }); }

void TNewQSO2RWin::NextSentExchange() { Run([&] { model_->NextSentExchange(); }); }

void TNewQSO2RWin::TakeServerSerial(const std::string& serial) { Run([&] { model_->TakeServerSerial(serial); }); }

void TNewQSO2RWin::EditRecord(const TQSOData& q) { Run([&] { model_->LoadForEdit(q); }); }

void TNewQSO2RWin::PollRigs() { Run([&] { model_->PollRigs(isActiveWindow()); }); }

void TNewQSO2RWin::ChangeRXFocus() { Run([&] { model_->ChangeRXFocus(); }); }

void TNewQSO2RWin::SwitchTXRadio() { Run([&] { model_->SwitchTXRadio(); }); }

void TNewQSO2RWin::ShowRadioMults(int n) { Run([&] { model_->ShowRadioMults(n); }); }

void TNewQSO2RWin::CheckRadioDupe(int n) { Run([&] { model_->CheckRadioDupe(n); }); }

void TNewQSO2RWin::SetRadioCall(int n, const QString& call) { Run([&] { model_->SetCall(n, FromQ(call)); }); }

void TNewQSO2RWin::sbCQClick(int radio) { Run([&] { model_->ToggleRunSP(radio); }); }

void TNewQSO2RWin::CwKeyboardCommand(int32_t command) {
  // Acts only on command 110, and only while an RX switch is pending.
  if (command != 110 || !State().PendingRXSwitch) return;
  Run([&] { model_->EndPendingRXSwitch(); });
}

void TNewQSO2RWin::StopAutoCQ() { Run([&] { model_->StopAutoCQ(); }); }

void TNewQSO2RWin::MakeCurrentRadioTransmit() {
  // No switch is made when the current radio already transmits.
  if (State().CurRadio != State().TXRadio) SwitchTXRadio();
}

void TNewQSO2RWin::StartAutoCQ() { Run([&] { model_->StartAutoCQ(); }); }

// A radio without the S&P tag is running.
bool TNewQSO2RWin::CurrentRadioInRun() const { return !State().Cur().SPTag; }

void TNewQSO2RWin::Timer1Timer() {
  // Stopped first, so the type-ahead step runs once for each start.
  Timer1_->stop();
  Run([&] { model_->TypeAheadTimer(); });
}

void TNewQSO2RWin::CQTimerTimer() { Run([&] { model_->CQTimerTimer(); }); }

void TNewQSO2RWin::CQClockTick() { Run([&] { model_->CQClockTick(); }); }

void TNewQSO2RWin::AutoCallTerminateTimerTimer() {
  // Single-shot already. Stopping also covers a tick that arrives after a restart.
  AutoCallTerminateTimer_->stop();
  Run([&] { model_->AutoCallTerminateTimer(); });
}

void TNewQSO2RWin::UpdateFontColors() {
  const auto& fonts = model_->Options().FontSettings;
  // Mode and band boxes and the frame use the "other fields" font.
  const QFont small = ToQFont(fonts[kFontOtherFields]);
  for (const RadioWidgets& r : radios_) {
    r.eCall->setFont(ToQFont(fonts[kFontCallField]));
    r.eSent->setFont(ToQFont(fonts[kFontExchField]));
    r.eRcvd->setFont(ToQFont(fonts[kFontExchField]));
    r.cbMode->setFont(small);
    r.cbBand->setFont(small);
  }
  ShowFrameFonts(small);
  update();
}

// --- Showing the model ------------------------------------------------------

void TNewQSO2RWin::ShowRadio(int n) {
  const RadioState& s = State().Radio(n);
  const RadioWidgets& r = Radio(n);
  SetText(r.eCall, s.Call);
  SetText(r.eSent, s.Sent);
  SetText(r.eRcvd, s.Rcvd);
  ShowCallColour(r.eCall, s.CallColor);
  FillEntryCombo(r.cbMode, s.Modes, s.ModeIndex);
  FillEntryCombo(r.cbBand, s.Bands, s.BandIndex);
  // The title is set only when it changed.
  if (r.gb->title() != ToQ(s.Caption)) r.gb->setTitle(ToQ(s.Caption));
  const bool current = State().CurRadio == n, transmitting = State().TXRadio == n;
  const QString name = r.gb->objectName();
  QString css = current ? QString("QGroupBox#%1 { background: %2; }").arg(name, kCurrentRadioColour) : QString();
  if (transmitting) css += QString("QGroupBox#%1::title { color: red; font-weight: bold; }").arg(name);
  // A red title is the transmitting radio's: a lost rig is white on red.
  if (s.RigLost) css += QString("QGroupBox#%1::title { color: white; background: red; }").arg(name);
  // Applied only on change, since setting a style sheet restyles the box and its children.
  if (r.gb->styleSheet() != css) r.gb->setStyleSheet(css);
  r.gb->setProperty("current", current);
  r.gb->setProperty("transmitting", transmitting);
  // Checked means RUN.
  r.sbCQ->setChecked(!s.SPTag);
  if (const QString t = s.SPTag ? "S&&P" : "RUN"; r.sbCQ->text() != t) r.sbCQ->setText(t);
  // Each radio keeps its own shownMults_ entry across refreshes.
  ShowMultGridRows(r.sgMults, s.MultHeader, s.MultRows, shownMults_[n == 2 ? 1 : 0]);
  // The grid is as large as its bands and rows at the least, so that no
  // layout of the window cuts it short of the last band.
  const int frame = 2 * r.sgMults->frameWidth();
  const QSize whole(r.sgMults->horizontalHeader()->length() + frame, r.sgMults->verticalHeader()->length() + frame);
  if (r.sgMults->minimumSize() != whole) {
    // Only growth in either direction calls OnGridGrown. A grid that only shrinks does not.
    const bool grown = whole.width() > r.sgMults->minimumWidth() || whole.height() > r.sgMults->minimumHeight();
    // The window size before growth is handed to OnGridGrown.
    const QSize was = size();
    r.sgMults->setMinimumSize(whole);
    // Qt carries a new least up one posted layout request per level (the
    // grid's frame, the radio's box, the window): whatever reads the window's
    // least next would get the old one, and the window would stay too small.
    // The window takes it now, and grows to it.
    r.Shape->updateGeometry();
    r.gb->updateGeometry();
    layout()->activate();
    if (grown && OnGridGrown) OnGridGrown(was);
  }
}

void TNewQSO2RWin::Refresh() {
  // The previous value is restored, so a Refresh nested inside another does not clear the outer
  // one's flag.
  const bool was = refreshing_;
  refreshing_ = true;
  const TwoRadioState& s = State();
  ShowRadio(1);
  ShowRadio(2);
  ShowFrame(model_->PostContest(), s.Date, s.Message, s.MessageRed, model_->Options().Properties.HideButtons);
  SetText(panels_[2], s.Panel2);
  SyncTimers();
  refreshing_ = was;
}

void TNewQSO2RWin::SyncTimers() {
  const TwoRadioState& s = State();
  // Restarted when off or when the model's interval changed. max(1, ...) turns a 0 interval into 1
  // ms.
  if (s.CQTimerOn && (!CQTimer_->isActive() || CQTimer_->interval() != s.CQIntervalMs))
    CQTimer_->start(std::max(1, s.CQIntervalMs));
  if (!s.CQTimerOn && CQTimer_->isActive()) CQTimer_->stop();
  if (s.CQClockRunning && !CQClock_->isActive()) CQClock_->start();
  if (!s.CQClockRunning && CQClock_->isActive()) CQClock_->stop();
  // Only stopped here. The key handlers start it.
  if (!s.TypeAheadOn && Timer1_->isActive()) Timer1_->stop();
}

void TNewQSO2RWin::ApplyFocus() {
  // The model hands over its pending focus request. A field outside the listed cases leaves focus
  // where it is.
  const RadioFocus r = model_->TakeFocus();
  QWidget* target = nullptr;
  switch (r.Field) {
    case RadioField::Call:
      target = eCall(r.Radio);
      break;
    case RadioField::Sent:
      target = eSent(r.Radio);
      break;
    case RadioField::Rcvd:
      target = eRcvd(r.Radio);
      break;
    case RadioField::Band:
      target = cbBand(r.Radio);
      break;
    case RadioField::Mode:
      target = cbMode(r.Radio);
      break;
    case RadioField::Date:
      target = eDate_;
      break;
    case RadioField::Time:
      target = eTime_;
      break;
    default:
      return;
  }
  FocusField(target, r.AtStart);
}

// --- Keys and focus ---------------------------------------------------------

RadioFocus TNewQSO2RWin::FieldOf(const QObject* w) const {
  for (int n = 1; n <= 2; ++n) {
    const RadioWidgets& r = Radio(n);
    if (w == r.eCall) return {n, RadioField::Call};
    if (w == r.eSent) return {n, RadioField::Sent};
    if (w == r.eRcvd) return {n, RadioField::Rcvd};
    if (w == r.cbBand) return {n, RadioField::Band};
    if (w == r.cbMode) return {n, RadioField::Mode};
  }
  // Any other widget, such as date or time, gets an empty RadioFocus.
  return {};
}

bool TNewQSO2RWin::eventFilter(QObject* watched, QEvent* event) {
  // While a box is open, its events go to normal handling only.
  if (BoxOpen()) return QWidget::eventFilter(watched, event);
  if (IsFieldKeyRelease(watched, event)) return true;
  const RadioFocus field = FieldOf(watched);
  switch (event->type()) {
    case QEvent::KeyPress: {
      EntryKeySteps steps;
      // Window-wide keys are tried first, then the field keys.
      steps.WindowKey = [&](QKeyEvent* e) { return FormKeyDown(e) || FieldKeyDown(watched, e); };
      if (field.Field == RadioField::Call) steps.CallTyped = [this](QKeyEvent* e) { return eCallKeyPress(e); };
      if (field.Field == RadioField::Rcvd)
        steps.RcvdTyped = [this, radio = field.Radio](QKeyEvent* e) { return eRcvdKeyPress(radio, e); };
      if (RouteKey(watched, static_cast<QKeyEvent*>(event), std::move(steps))) return true;
      break;
    }
    case QEvent::FocusOut:
      // The call is finished only when focus really leaves the field. The pending auto-terminate
      // is cancelled first, so it cannot fire afterwards.
      if (field.Field == RadioField::Call && LeavesField(*static_cast<QFocusEvent*>(event))) {
        AutoCallTerminateTimer_->stop();
        Run([&] { model_->CallExit(); });
      }
      break;
    case QEvent::FocusIn:
      // Also passed for widgets that are not radio fields, as an empty RadioFocus.
      Run([&] { model_->FieldEntered(field); });
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

bool TNewQSO2RWin::FormKeyDown(QKeyEvent* e) {
  if (CommonKeyDown(e)) return true;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const int key = e->key();
  if (key == Qt::Key_Backslash && ctrl) {
    Run([&] { model_->SwapRigs(); });
    // Swaps the rigs, but returns false so the key still goes on to other handling.
    return false;
  }
  if ((key == Qt::Key_Down || key == Qt::Key_Up) && ctrl) {
    if (OnBandStep) OnBandStep(key == Qt::Key_Up);
    return true;
  }
  // Ctrl with "+" or "=" (the unshifted plus key) raises the CW speed. Ctrl with "-" lowers it.
  if (ctrl && (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus)) {
    Run([&] { model_->CWSpeed(key != Qt::Key_Minus); });
    return true;
  }
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
    // Page Up raises the speed, Page Down lowers it.
    Run([&] { model_->CWSpeed(key == Qt::Key_PageUp); });
    return true;
  }
  return false;
}

void TNewQSO2RWin::ClusterKey() { Run([&] { model_->SendDXToCluster(); }); }

void TNewQSO2RWin::SpotKey() {
  // The character of this key is the one to swallow: the key ends here.
  Run([&] { model_->SpotCurrentCall(); });
  // Called after spotting, so the model drops the character of this key.
  model_->TakeSkipKeyPress();
}

void TNewQSO2RWin::PartialCallsKey() {
  if (OnPartialCallsFront) OnPartialCallsFront();
}

void TNewQSO2RWin::FirstPartialCallKey() {
  // Works only when the callback is set. Its call goes to the model.
  if (PartialFirstCall) Run([&] { model_->TakePartialCall(PartialFirstCall()); });
}

// Escape sends macro 0 on two-radio sending.
void TNewQSO2RWin::EscapeKey() { Run([&] { model_->SendMacro2R(0); }); }

bool TNewQSO2RWin::OwnCharKey(const QString& t) {
  // Backslash or "*" switches radio, and the key is used up.
  if (t != "\\" && t != "*") return false;
  Run([&] { model_->SwitchRadioKey(); });
  return true;
}

bool TNewQSO2RWin::FieldKeyDown(QObject* watched, QKeyEvent* e) {
  const RadioField f = FieldOf(watched).Field;
  if (f != RadioField::Call && f != RadioField::Sent && f != RadioField::Rcvd) return false;
  // Keypad 0 acts as Insert.
  const bool numPad0 = e->key() == Qt::Key_0 && (e->modifiers() & Qt::KeypadModifier);
  if ((e->key() == Qt::Key_Insert || numPad0) && model_->AutoSend().InsSendsCall) {
    Run([&] { model_->InsertSendsCall(); });
    // Type-ahead timing starts after Insert has sent the call.
    Timer1_->start();
    return true;
  }
  // Backspace handling is given whether the current radio's call is empty and the option's
  // setting.
  return BackspaceEditsLast(e, State().Cur().Call.empty(), model_->Options().Properties.BackspaceEditsLast);
}

bool TNewQSO2RWin::eCallKeyPress(QKeyEvent* e) {
  const QChar c = e->text().at(0);
  if (IsEnter(e->key())) {
    bool space = false;
    // When CallEnter returns false, Enter is used up. When it returns true, Enter goes on to the
    // space handling below.
    Run([&] { space = model_->CallEnter(); });
    if (!space) return true;
  }
  if (IsEnter(e->key()) || e->key() == Qt::Key_Space) {
    Run([&] { model_->CallSpace(); });
    return true;
  }
  if (IsCallChar(c)) {
    // When the model accepts the character for type-ahead, the 1-second timer restarts.
    if (model_->TypeAheadChar(c.toLatin1())) Timer1_->start();
    // Restarted on each call character, so it fires the model's delay after the last one typed.
    if (model_->AutoSend().AutoCallTerminate) AutoCallTerminateTimer_->start(model_->AutoSend().AutoCallTerminateMs);
  }
  return false;
}

bool TNewQSO2RWin::eRcvdKeyPress(int radio, QKeyEvent* e) {
  // The first action runs on Return. The second marks that radio's received field as typed.
  return RcvdKeyPress(e, [this] { model_->RcvdReturn(); }, [this, radio] { model_->SetRcvdTyped(radio); });
}

}  // namespace quorva
