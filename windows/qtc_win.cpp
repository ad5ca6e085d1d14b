/*
 * Runs one QTC exchange with a partner station in a modal dialog. Run checks the partner's
 * continent and the QTCs already exchanged, and in RTTY asks whether to send or receive. It then
 * shows either the send panel, filled with contacts picked from the log, or the receive panel of
 * typed cells. Keys go through eventFilter: FormKey's shortcuts first, then the receive cells,
 * then Enter on the fields; each step keys phrases through ctx_.Keyer and moves the focus on.
 * bSaveClick appends the group to the log's QTC file, marks sent contacts and reloads the points.
 */
#include "windows/qtc_win.h"

#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/app_paths.h"
#include "engine/clock.h"
#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/log_file.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"
#include "engine/translate.h"
#include "windows/form_persist.h"

namespace quorva {
namespace {

// The height the window keeps unless its controls need more; the constructor fixes the height at
// the larger of the two.
constexpr int kHeight = 178;
constexpr int kMinWidth = 308;
constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QTableWidget* MakeGrid(QWidget* parent, const char* name) {
  auto* g = new QTableWidget(TQTCWin::kRows, 3, parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setHorizontalHeaderLabels({QStringLiteral("UTC"), QStringLiteral("CALL"), QStringLiteral("EXCH")});
  g->verticalHeader()->setVisible(false);
  g->verticalHeader()->setDefaultSectionSize(18);
  // Time and call as wide as they need, so that the exchange keeps room for
  // its title and its text; the exchange takes what is left.
  QHeaderView* header = g->horizontalHeader();
  const QFontMetrics fm(g->font());
  const char* const samples[] = {"00:00", "WW9WWW/WW", "999 999"};
  // The minimum width adds up both frame edges, the three columns and a vertical scroll bar.
  int width = 2 * g->frameWidth();
  for (int c = 0; c < 3; ++c) {
    // Each column gets the larger of its title's width and its sample text plus 12 pixels. For
    // example, the CALL column fits a nine-character call.
    const int w = std::max(header->sectionSizeHint(c), fm.horizontalAdvance(QString::fromLatin1(samples[c])) + 12);
    header->resizeSection(c, w);
    width += w;
  }
  header->setStretchLastSection(true);
  g->setMinimumWidth(width + g->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  return g;
}

QPushButton* MakeButton(QWidget* parent, QLayout* layout, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Not an auto-default button, so Enter in a field never presses it.
  b->setAutoDefault(false);
  layout->addWidget(b);
  return b;
}

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

TQTCWin::TQTCWin(QtcWinContext ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), modeWin_(std::make_unique<TQTCModeWin>(this)) {
  setObjectName(QStringLiteral("QTCWin"));
  setWindowTitle(QStringLiteral("QTC"));
  setModal(true);
  BuildControls();
  // The design's size where the controls fit in it, else as much as they need.
  setMinimumWidth(std::max(kMinWidth, minimumSizeHint().width()));
  setFixedHeight(std::max(kHeight, sizeHint().height()));
  resize(std::max(width(), sizeHint().width()), height());
  RestoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement);
  // AskMode is a replaceable hook; by default it shows the mode window this dialog owns. Every
  // hook is checked for being set before it is called.
  AskMode = [this] { return modeWin_->Ask(); };
  // The clock ticks once a second while the dialog is shown outside post-contest mode.
  // FormActivate starts it and hideEvent stops it.
  utcTimer_.setInterval(1000);
  connect(&utcTimer_, &QTimer::timeout, this, [this] { ShowUtc(); });
}

void TQTCWin::ShowUtc() {
  const DateTimeParts p = DecodeDateTime(UtcClock().NowUtc());
  rcUTC->setText(Q(AddChar('0', IntToStr(p.Hour), 2) + ":" + AddChar('0', IntToStr(p.Minute), 2) + ":" +
                   AddChar('0', IntToStr(p.Second), 2)));
}

TQTCWin::~TQTCWin() = default;

void TQTCWin::BuildControls() {
  auto* top = new QHBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);

  auto* fields = new QGridLayout;
  auto addField = [&](int row, const char* caption, QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    fields->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
    fields->addWidget(w, row, 1);
    w->installEventFilter(this);
  };
  eCall = new QLineEdit(this);
  connect(eCall, &QLineEdit::textEdited, this, [this](const QString& t) {
    // textEdited comes only from the user's typing, so the upper-casing setText does not trigger
    // it again.
    if (t != t.toUpper()) eCall->setText(t.toUpper());
  });
  eNumber = new QLineEdit(this);
  eFreq = new QLineEdit(this);
  eDate = new QDateEdit(this);
  eDate->setCalendarPopup(true);
  eTime = new QLineEdit(this);
  // hh:mm, where the first digit is required and the other digits are optional; blanks show as
  // spaces.
  eTime->setInputMask(QStringLiteral("90:00; "));
  addField(0, "Callsign", eCall, "eCall");
  addField(1, "QTC #", eNumber, "eNumber");
  addField(2, "Freq/Band", eFreq, "eFreq");
  addField(3, "Date", eDate, "eDate");
  addField(4, "Time", eTime, "eTime");
  rcUTC = new QLabel(this);
  rcUTC->setObjectName(QStringLiteral("rcUTC"));
  // The running UTC clock sits under the time field, without a caption.
  fields->addWidget(rcUTC, 5, 1);
  top->addLayout(fields);

  // The send panel: the picked contacts and a button per phrase.
  QTCSPanel = new QWidget(this);
  QTCSPanel->setObjectName(QStringLiteral("QTCSPanel"));
  auto* sLayout = new QHBoxLayout(QTCSPanel);
  sLayout->setContentsMargins(0, 0, 0, 0);
  QTCSgrid = MakeGrid(QTCSPanel, "QTCSgrid");
  // Sent lines are read-only, because they come from the log.
  QTCSgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QTCSgrid->installEventFilter(this);
  sLayout->addWidget(QTCSgrid, 1);
  auto* sButtons = new QVBoxLayout;
  bNumber = MakeButton(QTCSPanel, sButtons, "bNumber", "QTC #");
  bQTC = MakeButton(QTCSPanel, sButtons, "bQTC", "QTC text");
  bQTCTime = MakeButton(QTCSPanel, sButtons, "bQTCTime", "Time");
  bQTCCall = MakeButton(QTCSPanel, sButtons, "bQTCCall", "Call");
  bExch = MakeButton(QTCSPanel, sButtons, "bExch", "Exch");
  bTU = MakeButton(QTCSPanel, sButtons, "bTU", "TU");
  sLayout->addLayout(sButtons);
  top->addWidget(QTCSPanel, 1);

  // The receive panel: a cell editor per cell, typed as the partner keys.
  QTCRPanel = new QWidget(this);
  QTCRPanel->setObjectName(QStringLiteral("QTCRPanel"));
  auto* rLayout = new QHBoxLayout(QTCRPanel);
  rLayout->setContentsMargins(0, 0, 0, 0);
  QTCRGrid = MakeGrid(QTCRPanel, "QTCRGrid");
  QTCRGrid->installEventFilter(this);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < 3; ++c) {
      auto* cell = new QLineEdit(QTCRGrid);
      cell->setFrame(false);
      cell->installEventFilter(this);
      connect(cell, &QLineEdit::textEdited, this, [cell](const QString& t) {
        if (t != t.toUpper()) cell->setText(t.toUpper());
      });
      // A time left by Tab or by the mouse is completed as Enter completes it.
      if (c == kTimeCol && r > 0)
        connect(cell, &QLineEdit::editingFinished, this, [this, r] { CompleteReceiveTime(r + 1); });
      QTCRGrid->setCellWidget(r, c, cell);
      // Cells are stored row by row, three to a row. ReceiveCellKey turns the index back into a
      // 1-based row (index / 3 + 1) and a column (index % 3).
      rCells_[static_cast<std::size_t>(r * 3 + c)] = cell;
    }
  rLayout->addWidget(QTCRGrid, 1);
  auto* rButtons = new QVBoxLayout;
  bCFM = MakeButton(QTCRPanel, rButtons, "bCFM", "CFM");
  bQTCAgn = MakeButton(QTCRPanel, rButtons, "bQTCAgn", "QTC?");
  bTimeAgn = MakeButton(QTCRPanel, rButtons, "bTimeAgn", "Time?");
  bCallAgn = MakeButton(QTCRPanel, rButtons, "bCallAgn", "Call?");
  bExchAgn = MakeButton(QTCRPanel, rButtons, "bExchAgn", "Exch?");
  bTU1 = MakeButton(QTCRPanel, rButtons, "bTU1", "TU");
  rLayout->addLayout(rButtons);
  top->addWidget(QTCRPanel, 1);

  auto* actions = new QVBoxLayout;
  bRTTYQTC = MakeButton(this, actions, "bRTTYQTC", "Send QTC");
  bSave = MakeButton(this, actions, "bSave", "Save");
  bCancel = MakeButton(this, actions, "bCancel", "Cancel");
  bHelp = MakeButton(this, actions, "bHelp", "Help");
  actions->addStretch();
  top->addLayout(actions);

  connect(bNumber, &QPushButton::clicked, this, [this] { bNumberClick(); });
  connect(bQTC, &QPushButton::clicked, this, [this] { bQTCClick(); });
  connect(bQTCTime, &QPushButton::clicked, this, [this] { bRowPartClick(kTimeCol); });
  connect(bQTCCall, &QPushButton::clicked, this, [this] { bRowPartClick(kCallCol); });
  connect(bExch, &QPushButton::clicked, this, [this] { bRowPartClick(kExchCol); });
  connect(bTU, &QPushButton::clicked, this, [this] { Key("TU"); });
  connect(bCFM, &QPushButton::clicked, this, [this] { Key("R"); });
  connect(bQTCAgn, &QPushButton::clicked, this, [this] {
    Key("AGN");
    // The "again" buttons key their question and put the cursor back on the cell to be retyped in
    // the current receive row.
    EditReceiveCell(rRow_, kTimeCol);
  });
  connect(bTimeAgn, &QPushButton::clicked, this, [this] {
    Key("Time?");
    EditReceiveCell(rRow_, kTimeCol);
  });
  connect(bCallAgn, &QPushButton::clicked, this, [this] {
    Key("Call?");
    EditReceiveCell(rRow_, kCallCol);
  });
  connect(bExchAgn, &QPushButton::clicked, this, [this] {
    Key("NR?");
    EditReceiveCell(rRow_, kExchCol);
  });
  connect(bTU1, &QPushButton::clicked, this, [this] { Key("TU"); });
  connect(bRTTYQTC, &QPushButton::clicked, this, [this] { bRTTYQTCClick(); });
  connect(bSave, &QPushButton::clicked, this, [this] { bSaveClick(); });
  connect(bCancel, &QPushButton::clicked, this, [this] { reject(); });
  // The receive panel stays hidden until Run picks it.
  QTCRPanel->hide();
}

std::string TQTCWin::QTCFileName() const { return QTCFileOf(ctx_.LogFileName); }

void TQTCWin::OfferSharedFile() {
  const std::string own = QTCFileName();
  // Offered only when this log has no QTC file yet and a shared one is found in the start folder;
  // its name is matched without regard to case.
  if (FileExists(own)) return;
  const std::string shared = FindFileNoCase(StartDir(), std::string(kSharedQTCFile));
  if (!FileExists(shared)) return;
  // The shared file may hold the QTCs of other logs too: only the operator knows whose they are.
  if (!ctx_.Messages.Confirm(Translate("The QTC traffic of earlier runs is kept in one file for all logs:") + " " +
                             shared + "\n" + Translate("Take it over as the QTC traffic of this log?") + " " +
                             ctx_.LogFileName))
    return;
  // A failed take-over is only reported.
  if (std::string error; !AdoptSharedQTCFile(shared, own, error)) ctx_.Messages.Error(error);
}

void TQTCWin::LoadQTC(bool OwnContinentIsEU) {
  // The continent flag is kept so that bSaveClick can reload the file the same way.
  ownEU_ = OwnContinentIsEU;
  traffic_ = LoadQTCFile(QTCFileName(), {rttyMode_, ownEU_, ctx_.Contest.StationCFG.Call});
  RecountQTCPoints();
}

void TQTCWin::RecountQTCPoints() {
  SetQTCPoints(ctx_.Contest.Scoring,
               SubmittedQTC(ctx_.LogQSOs, ctx_.Contest.StationCFG.Call).Lines(traffic_.QTCList));
}

void TQTCWin::ClearGrids() {
  QTCSgrid->clearContents();
  for (QLineEdit* cell : rCells_) cell->clear();
}

std::string TQTCWin::Partner() const { return S(eCall->text()); }

std::string TQTCWin::SendCell(int row, int col) const {
  // Rows are 1-based here and in the other cell helpers. A cell without an item reads as empty.
  const QTableWidgetItem* item = QTCSgrid->item(row - 1, col);
  return item ? S(item->text()) : std::string();
}

// With no current row, the first row counts as current.
int TQTCWin::SendRow() const { return QTCSgrid->currentRow() < 0 ? 1 : QTCSgrid->currentRow() + 1; }

void TQTCWin::SelectSendRow(int row) { QTCSgrid->setCurrentCell(row - 1, kTimeCol); }

void TQTCWin::EditReceiveCell(int row, int col) {
  // rRow_ and rCol_ mark the cell the "again" buttons return to.
  rRow_ = row;
  rCol_ = col;
  QTCRGrid->setCurrentCell(row - 1, col);
  QLineEdit* cell = RCell(row, col);
  cell->setFocus();
  cell->selectAll();
}

int TQTCWin::Run(const std::string& Call) {
  const TStationCFG& station = ctx_.Contest.StationCFG;
  TCountry country;
  FindCountry(ctx_.Contest.Countries, ctx_.Contest.CurrentContest.get(), Call, country);
  // The partner's continent comes from its call. A partner on the own continent is refused before
  // any other check.
  if (country.Cont == station.Cont) {
    ctx_.Messages.Error(Translate("QTC traffic available only for different continents"));
    return -1;
  }
  // An empty call is allowed only while IsPost() holds, where the call is typed into the dialog.
  if (Call.empty() && !IsPost()) {
    ctx_.Messages.Error(Translate("Please enter callsign for QTC traffic"));
    return -1;
  }
  qtcCount_ = GetQTCForCall(Call);
  if (qtcCount_ >= kMaxQTCPerPartner) {
    ctx_.Messages.Error(Translate("10 QTC already received/sent"));
    return -1;
  }
  // In RTTY the mode window decides the direction. Cancel there, or an unset AskMode, ends Run
  // with -1.
  if (rttyMode_) {
    const TQTCModeWin::Choice choice = AskMode ? AskMode() : TQTCModeWin::Cancel;
    if (choice == TQTCModeWin::Cancel) return -1;
    sendChosen_ = choice == TQTCModeWin::Send;
  }
  eCall->setText(Q(Call));
  ClearGrids();
  expectedCount_ = 10;

  // The dialog receives when the own station is in EU outside RTTY, or when receive was chosen in
  // RTTY; otherwise it sends.
  if ((station.Cont == "EU" && !rttyMode_) || (rttyMode_ && !sendChosen_)) {
    sending_ = false;
    QTCRPanel->show();
    QTCSPanel->hide();
    bRTTYQTC->hide();
    rRow_ = 1;
    rCol_ = kTimeCol;
    QTCRGrid->setCurrentCell(0, kTimeCol);
  } else {
    sending_ = true;
    QTCSPanel->show();
    QTCRPanel->hide();
    bRTTYQTC->setVisible(rttyMode_);
    // qtcCount_ first holds the allowance left with this partner: the limit less the QTCs already
    // exchanged. Afterwards it holds the number of contacts actually picked.
    qtcCount_ = kMaxQTCPerPartner - qtcCount_;
    qsoIndexes_ = PickQTCContacts(ctx_.LogQSOs, Call, qtcCount_);
    for (std::size_t k = 0; k < qsoIndexes_.size(); ++k) {
      const TQSOData& q = ctx_.LogQSOs[qsoIndexes_[k]];
      const int row = static_cast<int>(k);
      QTCSgrid->setItem(row, kTimeCol, new QTableWidgetItem(Q(QTCTimeOfQSO(q.QSOTime))));
      QTCSgrid->setItem(row, kCallCol, new QTableWidgetItem(Q(q.Call)));
      QTCSgrid->setItem(row, kExchCol, new QTableWidgetItem(Q(q.RcvdExch)));
    }
    qtcCount_ = static_cast<int32_t>(qsoIndexes_.size());
    // Shows the QTC number and count; for example, a last number of 4 and seven picked contacts
    // give "5/7".
    eNumber->setText(Q(IntToStr(traffic_.LastQTCNumber + 1) + "/" + IntToStr(qtcCount_)));
    SelectSendRow(1);
    // With nothing to send, the error comes after the grids are set up, and the dialog is not
    // shown.
    if (qtcCount_ == 0) {
      ctx_.Messages.Error(Translate("No QTC available!"));
      return -1;
    }
  }
  // Run returns -1 for a refusal, and otherwise the dialog's exec() result.
  return exec();
}

void TQTCWin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing refreshes the date, the clock and the frequency.
  FormActivate();
}

void TQTCWin::hideEvent(QHideEvent* event) {
  utcTimer_.stop();
  StoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement);
  QDialog::hideEvent(event);
}

void TQTCWin::FormActivate() {
  // After the contest the date and time are typed in; during it they come from the UTC clock.
  if (IsPost()) {
    eDate->setEnabled(true);
    eTime->setEnabled(true);
    rcUTC->hide();
    utcTimer_.stop();
    eCall->setFocus();
    return;
  }
  const DateTimeParts today = DecodeDateTime(UtcClock().NowUtc());
  eDate->setDate(QDate(today.Year, today.Month, today.Day));
  eDate->setEnabled(false);
  eTime->setEnabled(false);
  rcUTC->show();
  utcTimer_.start();
  ShowUtc();
  eNumber->setFocus();
  const std::optional<double> hz = RigFreqHz ? RigFreqHz() : std::nullopt;
  if (hz) {
    eFreq->setReadOnly(true);
    std::string khz = FormatFixed(*hz / 1000.0, 0);
    // The rig frequency is shown read-only in whole kHz, padded to six characters: 7012340 Hz
    // gives "7012" with two leading spaces.
    eFreq->setText(Q(std::string(khz.size() < 6 ? 6 - khz.size() : 0, ' ') + khz));
  } else {
    eFreq->setReadOnly(false);
    // Without a rig frequency the field is editable and starts with the entry's band.
    eFreq->setText(Q(EntryBand ? EntryBand() : std::string()));
  }
}

void TQTCWin::Key(const std::string& phrase) {
  // Every phrase is bracketed the same way: the typing-start signal, then the text, then the
  // switch back to receive.
  ctx_.Keyer.TypingStarts();
  ctx_.Keyer.SendText(phrase);
  ctx_.Keyer.KeyerReceive();
}

void TQTCWin::bNumberClick() { Key(QTCAnnouncePhrase(rttyMode_, Partner(), S(eNumber->text()))); }

void TQTCWin::bQTCClick() {
  const int row = SendRow();
  // An empty time cell means the row holds no contact, so nothing is keyed and the selection stays
  // on that row.
  if (SendCell(row, kTimeCol).empty()) return;
  Key(QTCLinePhrase(rttyMode_, SendCell(row, kTimeCol), SendCell(row, kCallCol), SendCell(row, kExchCol)));
  // After the last row the focus goes to TU instead of to a next row.
  if (row < kRows)
    SelectSendRow(row + 1);
  else
    bTU->setFocus();
}

void TQTCWin::bRowPartClick(int col) { Key(SendCell(SendRow(), col)); }

void TQTCWin::bRTTYQTCClick() {
  std::vector<QTCRow> rows;
  // In RTTY the whole group goes as one transmission of qtcCount_ rows, between KeyerTransmit and
  // KeyerReceive.
  for (int r = 1; r <= qtcCount_; ++r) rows.push_back({SendCell(r, kTimeCol), SendCell(r, kCallCol), SendCell(r, kExchCol)});
  ctx_.Keyer.KeyerTransmit();
  ctx_.Keyer.SendText(QTCGroupPhrase(Partner(), S(eNumber->text()), rows));
  ctx_.Keyer.KeyerReceive();
}

void TQTCWin::NumberEnter() {
  // Enter on the number field depends on the mode. After the contest it only moves to the date. In
  // receive it confirms and opens the first time cell. In send it starts on row 1, keying the
  // whole group in RTTY or the announcement otherwise.
  if (IsPost()) {
    eDate->setFocus();
    return;
  }
  if (!sending_) {
    Key("R");
    EditReceiveCell(1, kTimeCol);
  } else {
    QTCSgrid->setFocus();
    SelectSendRow(1);
    if (rttyMode_)
      bRTTYQTCClick();
    else
      bNumberClick();
  }
  // The expected number of received lines is read from the number field after each Enter;
  // ReceiveMoveOn stops there.
  expectedCount_ = ExpectedQTCCount(S(eNumber->text()));
}

void TQTCWin::FreqEnter() {
  if (!sending_) {
    // Unlike NumberEnter, receiving in RTTY keys no confirmation here, and sending keys the
    // announcement even in RTTY.
    if (!rttyMode_) Key("R");
    EditReceiveCell(1, kTimeCol);
  } else {
    QTCSgrid->setFocus();
    SelectSendRow(1);
    bNumberClick();
  }
}

void TQTCWin::SendGridEnter() {
  // Enter on a filled send row keys that row and moves on. On an empty row it keys TU and leaves
  // the focus on Save.
  if (!SendCell(SendRow(), kTimeCol).empty()) {
    bQTCClick();
    return;
  }
  Key("TU");
  bSave->setFocus();
}

void TQTCWin::CompleteReceiveTime(int row) {
  // Row 1 has no earlier time to complete from.
  if (row < 2) return;
  QLineEdit* cell = RCell(row, kTimeCol);
  const QString done = Q(CompleteQTCTime(S(cell->text()), S(RCell(row - 1, kTimeCol)->text())));
  // The text is set only when completion changed it, so an unchanged cell keeps its cursor and
  // selection.
  if (done != cell->text()) cell->setText(done);
}

void TQTCWin::ReceiveMoveOn(int row, int col) {
  if (col == kTimeCol) {
    CompleteReceiveTime(row);
    EditReceiveCell(row, kCallCol);
  } else if (col == kCallCol) {
    EditReceiveCell(row, kExchCol);
  } else {
    const int next = row + 1;
    if (!rttyMode_) Key("R");
    // After the exchange, the next row is edited unless the expected count or the last grid row is
    // reached. With expectedCount_ 7, finishing row 7 gives next 8, so the focus goes to Save and
    // the marker returns to row 1.
    if (next == expectedCount_ + 1 || row >= kRows) {
      rRow_ = 1;
      rCol_ = kTimeCol;
      QTCRGrid->setCurrentCell(0, kTimeCol);
      bSave->setFocus();
    } else {
      EditReceiveCell(next, kTimeCol);
    }
  }
}

bool TQTCWin::ReceiveCellKey(int index, QKeyEvent* e) {
  const int row = index / 3 + 1, col = index % 3;
  // The current cell is updated on every key, so the "again" buttons act on the cell being typed.
  rRow_ = row;
  rCol_ = col;
  if (e->key() == Qt::Key_Escape) {
    QTCRGrid->setFocus();  // ends the editing; the window stays open
    return true;
  }
  // Space advances like Enter. Ctrl+Enter has already been taken by FormKey as Save.
  if ((IsEnter(e) && !(e->modifiers() & Qt::ControlModifier)) || e->key() == Qt::Key_Space) {
    ReceiveMoveOn(row, col);
    return true;
  }
  // Other keys are left to the cell's own editing.
  return false;
}

bool TQTCWin::FieldEnter(QObject* w) {
  // Enter moves Call to Number, and Date to Time to Freq. On Number, Freq and the send grid it
  // runs their steps. Any other widget returns false, so Enter keeps its default handling there.
  if (w == eCall) {
    eNumber->setFocus();
  } else if (w == eDate) {
    eTime->setFocus();
  } else if (w == eTime) {
    eFreq->setFocus();
  } else if (w == eNumber) {
    NumberEnter();
  } else if (w == eFreq) {
    FreqEnter();
  } else if (w == QTCSgrid) {
    SendGridEnter();
  } else {
    return false;
  }
  return true;
}

bool TQTCWin::FormKey(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (ctrl && IsEnter(e)) {
    bSaveClick();
    return true;
  }
  if (ctrl && e->key() == Qt::Key_Z) {
    if (OpenCWTerminal) OpenCWTerminal();
    return true;
  }
  const bool receive = ReceivePanelShown();
  switch (e->key()) {
    // F1 to F6 press the button at the same place in whichever panel is shown.
    case Qt::Key_F1:
      receive ? bCFM->click() : bNumber->click();
      return true;
    case Qt::Key_F2:
      receive ? bQTCAgn->click() : bQTC->click();
      return true;
    case Qt::Key_F3:
      receive ? bTimeAgn->click() : bQTCTime->click();
      return true;
    case Qt::Key_F4:
      receive ? bCallAgn->click() : bQTCCall->click();
      return true;
    case Qt::Key_F5:
      receive ? bExchAgn->click() : bExch->click();
      return true;
    case Qt::Key_F6:
      receive ? bTU1->click() : bTU->click();
      return true;
    default:
      return false;
  }
}

bool TQTCWin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* e = static_cast<QKeyEvent*>(event);
  // The window sees the keys before its controls.
  if (FormKey(e)) return true;
  // A receive cell's key is settled here, either consumed or passed to the cell, and never reaches
  // the field handling below.
  for (std::size_t i = 0; i < rCells_.size(); ++i)
    if (watched == rCells_[i]) return ReceiveCellKey(static_cast<int>(i), e);
  // Plain Enter (Shift allowed) on a field runs that field's step; Ctrl and Alt combinations are
  // left alone.
  if (IsEnter(e) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && FieldEnter(watched)) return true;
  return QDialog::eventFilter(watched, event);
}

void TQTCWin::keyPressEvent(QKeyEvent* event) {
  if (FormKey(event)) return;
  // Enter belongs to the fields, not to a default button.
  if (IsEnter(event)) return;
  QDialog::keyPressEvent(event);
}

bool TQTCWin::bSaveClick() {
  const std::string partner = Trim(S(eCall->text()));
  // Save needs a partner call; without one, the focus goes back to the call field.
  if (partner.empty()) {
    eCall->setFocus();
    return false;
  }
  // A sent group is made of the picked contacts; once they are stored (the
  // post-contest window stays open with empty grids) there is nothing to send,
  // and empty lines would count as QTCs.
  if (sending_ && qsoIndexes_.empty()) {
    ctx_.Messages.Error(Translate("No QTC available!"));
    return false;
  }
  const TStationCFG& station = ctx_.Contest.StationCFG;
  QTCGroup group;
  // Outside RTTY the line is the partner's call. In RTTY it holds both calls, sender first.
  group.PartnerLine = !rttyMode_ ? S(eCall->text())
                      : sendChosen_ ? S(eCall->text()) + "|" + station.Call
                                    : station.Call + "|" + S(eCall->text());
  group.NumCount = S(eNumber->text());
  // After the contest the group carries the typed date and time; during it, the current UTC time.
  if (IsPost()) {
    const QDate d = eDate->date();
    group.DateTime = FormatQTCDate(EncodeDateTime(d.year(), d.month(), d.day())) + "|" + S(eTime->text());
  } else {
    const TDateTime now = UtcClock().NowUtc();
    group.DateTime = FormatQTCDate(now) + "|" + FormatQTCTime(now);
  }
  group.Freq = S(eFreq->text());
  if (sending_) {
    for (int r = 1; r <= qtcCount_; ++r)
      group.Lines.push_back(SendCell(r, kTimeCol) + "|" + SendCell(r, kCallCol) + "|" + SendCell(r, kExchCol));
  } else {
    // Received lines are kept only where a call was typed, with the call upper-cased. Sent lines
    // take all qtcCount_ picked rows.
    for (int r = 1; r <= kRows; ++r)
      if (!Trim(S(RCell(r, kCallCol)->text())).empty())
        group.Lines.push_back(S(RCell(r, kTimeCol)->text()) + "|" + AnsiUpperCase(S(RCell(r, kCallCol)->text())) + "|" +
                              S(RCell(r, kExchCol)->text()));
  }

  // The group is on disk before any contact is marked as passed: a group that
  // could not be written leaves the log and the score as they were.
  std::string error;
  if (!AppendQTCGroup(QTCFileName(), group, error)) {
    ctx_.Messages.Error(error);
    return false;
  }
  // Each sent contact is marked, rewritten in the log file, sent to the team server when
  // connected, and redrawn. A failure is reported, and the loop goes on with the next contact.
  if (sending_) {
    for (std::size_t i : qsoIndexes_) {
      // An index beyond the log is skipped.
      if (i >= ctx_.LogQSOs.size()) continue;
      TQSOData& q = ctx_.LogQSOs[i];
      q.Mark = QTCMark(q.Mark);
      q.EditedHere = true;
      if (LogIoResult r = RewriteLogRecord(ctx_.LogFileName, i, q); !r) ctx_.Messages.Error(r.error);
      if (ctx_.Team.Connected() && !ctx_.Team.NetEditQSO(q)) ctx_.Messages.Error(Translate("Error network save!"));
      if (ShowQSO) ShowQSO(q, static_cast<int>(i));
    }
  }
  // The points follow the file, which now holds the new group.
  LoadQTC(ownEU_);
  if (TotalsChanged) TotalsChanged();

  if (IsPost()) {
    // After the contest the dialog stays open and emptied for the next group. Clearing qsoIndexes_
    // makes a second save of a sent group refuse.
    ClearGrids();
    eCall->clear();
    eNumber->clear();
    qsoIndexes_.clear();
    eCall->setFocus();
  } else {
    // During the contest, a save closes the dialog as accepted.
    accept();
  }
  return true;
}

}  // namespace quorva
