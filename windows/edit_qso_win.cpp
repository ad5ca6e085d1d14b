#include "windows/edit_qso_win.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "contests/rescore.h"
#include "engine/band_mode.h"
#include "engine/codepoints.h"
#include "engine/exchange_normalize.h"
#include "engine/log_edit.h"
#include "engine/translate.h"
#include "windows/entry_widgets.h"
#include "windows/form_persist.h"
#include "desk/operator_messages.h"
#include "windows/qt_convert.h"
#include "desk/team_link.h"

namespace quorva {
namespace {

constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;

std::string Cut(const QString& text, long long capacity) { return CpCopy(FromQ(text), 1, capacity); }

// The stored note keeps the line breaks of a Windows memo.
std::string NoteFromMemo(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQ(t);
}
QString NoteToMemo(const std::string& note) {
  QString t = ToQ(note);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

void FillCombo(QComboBox& box, const std::vector<std::string>& items, int32_t index, const std::string& text) {
  box.clear();
  for (const std::string& s : items) box.addItem(ToQ(s));
  // A value outside the contest's list shows greyed and stays as it is
  // unless the operator chooses one of the list.
  box.setPlaceholderText(index < 0 ? ToQ(text) : QString());
  box.setCurrentIndex(index);
}

// The item chosen, or the record's own value while none is.
std::string Chosen(const QComboBox& box, const std::string& stored) {
  return box.currentIndex() < 0 ? stored : FromQ(box.currentText());
}

}  // namespace

TEditQSOWin::TEditQSOWin(LogWindowsContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName("EditQSOWin");
  setWindowTitle("Edit QSO");
  auto* form = new QFormLayout;
  auto line = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    return e;
  };
  eDate_ = new QDateEdit(this);
  eDate_->setObjectName("eDate");
  eDate_->setLocale(QLocale::c());
  eDate_->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
  eDate_->setCalendarPopup(true);
  eTime_ = line("eTime");
  // Band and mode come from the contest's lists only: a typed text would
  // give a band that no rule, total or report knows.
  cbMode_ = new QComboBox(this);
  cbMode_->setObjectName("cbMode");
  cbBand_ = new QComboBox(this);
  cbBand_->setObjectName("cbBand");
  eCALL_ = line("eCALL");
  eRST_S_ = line("eRST_S");
  eSent_ = line("eSent");
  eRst_R_ = line("eRst_R");
  eRcvd_ = line("eRcvd");
  eNote_ = new QPlainTextEdit(this);
  eNote_->setObjectName("eNote");
  eNote_->setTabChangesFocus(true);
  form->addRow("Date", eDate_);
  form->addRow("Time", eTime_);
  form->addRow("Mode", cbMode_);
  form->addRow("Band", cbBand_);
  form->addRow("Callsign", eCALL_);
  form->addRow("Sent RST", eRST_S_);
  form->addRow("Sent exch", eSent_);
  form->addRow("Rcvd RST", eRst_R_);
  form->addRow("Rcvd exch", eRcvd_);
  form->addRow("Note", eNote_);

  Button1_ = new QPushButton("Save", this);
  Button1_->setObjectName("Button1");
  Button1_->setDefault(true);
  Button2_ = new QPushButton("Cancel", this);
  Button2_->setObjectName("Button2");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1_);
  buttons->addWidget(Button2_);
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addLayout(buttons);

  connect(Button1_, &QPushButton::clicked, this, &TEditQSOWin::Button1Click);
  connect(Button2_, &QPushButton::clicked, this, &QDialog::reject);
  connect(eCALL_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    const int at = eCALL_->cursorPosition();
    eCALL_->setText(upper);
    eCALL_->setCursorPosition(at);
  });
  for (QLineEdit* e : {eCALL_, eSent_, eRcvd_}) e->installEventFilter(this);
  // The exchanges in capitals as the entry windows take them: the rules, the
  // domestic lists and the reports know "CJ" and "BE", never "cj".
  for (QLineEdit* e : {eSent_, eRcvd_}) e->setValidator(new UpperCaseValidator(false, e));

  resize(320, 420);
  RestoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement);
}

bool TEditQSOWin::LoadQSO(int Index) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= ctx_.LogQSOs.size()) return false;
  const TQSOData& q = ctx_.LogQSOs[static_cast<std::size_t>(Index)];
  index_ = Index;
  id_ = q.QSOId;
  savedIndex_ = -1;
  static const TContest kNoContest;
  const TContest& contest = ctx_.Contest.CurrentContest ? *ctx_.Contest.CurrentContest : kNoContest;
  FillCombo(*cbMode_, contest.Modes, ContestModeIndex(contest, q.Mode), q.Mode);
  FillCombo(*cbBand_, contest.Bands, ContestBandIndex(contest, q.Band), q.Band);
  DateTimeParts d = DecodeDateTime(q.QSODate);
  eDate_->setDate(QDate(d.Year, d.Month, d.Day));
  eTime_->setText(ToQ(q.QSOTime));
  eCALL_->setText(ToQ(q.Call));
  eRST_S_->setText(ToQ(q.RSTSent));
  eSent_->setText(ToQ(q.SentExch));
  eRst_R_->setText(ToQ(q.RSTRcvd));
  eRcvd_->setText(ToQ(q.RcvdExch));
  eNote_->setPlainText(NoteToMemo(q.Note));
  eCALL_->setFocus();
  return true;
}

bool TEditQSOWin::EditQSO(int Index) {
  if (!LoadQSO(Index)) return false;
  // The editor belongs to the log window, but it is opened from other windows
  // too. A saved correction ends the look into the log: the keyboard goes
  // back to the entry. Given up, the window the operator was in gets it back.
  QPointer<QWidget> caller = QApplication::activeWindow();
  const bool saved = exec() == QDialog::Accepted;
  if (saved) {
    ctx_.Host.FocusEntryWindows();
  } else if (caller && caller != this && caller->isVisible()) {
    caller->raise();
    caller->activateWindow();
  }
  return saved;
}

int TEditQSOWin::FindRecord() const {
  const TQSODataArr& log = ctx_.LogQSOs;
  // The log may have changed while the editor was open (a team station's
  // edit, another log loaded): the record is found again by its identifier.
  if (index_ >= 0 && static_cast<std::size_t>(index_) < log.size() &&
      (id_.empty() || log[static_cast<std::size_t>(index_)].QSOId == id_))
    return index_;
  if (id_.empty()) return -1;
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i].QSOId == id_) return static_cast<int>(i);
  return -1;
}

void TEditQSOWin::Button1Click() {
  const int at = FindRecord();
  if (at < 0) {
    ctx_.Messages.Error(Translate("The contact is no longer in the log."));
    reject();
    return;
  }
  TQSOData q = ctx_.LogQSOs[static_cast<std::size_t>(at)];
  const std::string oldCall = q.Call;
  const QDate date = eDate_->date();
  q.QSODate = EncodeDateTime(date.year(), date.month(), date.day());
  q.QSOTime = Cut(eTime_->text(), 8);
  q.Call = Cut(eCALL_->text().toUpper(), 12);
  q.RSTSent = Cut(eRST_S_->text(), 10);
  q.SentExch = Cut(eSent_->text().toUpper(), 12);
  q.RSTRcvd = Cut(eRst_R_->text(), 10);
  q.Note = CpCopy(NoteFromMemo(eNote_->toPlainText()), 1, 127);
  q.Mode = CpCopy(Chosen(*cbMode_, q.Mode), 1, 4);
  const std::string band = Chosen(*cbBand_, q.Band);
  if (band != q.Band) q.Freq = GetStartFreq(ctx_.BandPlan.BandPlan, band);
  q.Band = CpCopy(band, 1, 12);
  q.RcvdExch = Cut(eRcvd_->text().toUpper(), 12);
  const std::optional<ScoringContext> scoring = ctx_.Scoring();
  if (scoring) q.RcvdExch = CpCopy(NormalizeRcvdExchange(*scoring, q), 1, 12);
  q.ModTime = UtcClock().NowUtc();
  q.EditedHere = true;  // until the team server answers the edit

  if (LogIoResult r = ReplaceLogRecord(ctx_.LogQSOs, ctx_.Contest.Scoring.LogIndex, ctx_.LogFileName,
                                       static_cast<std::size_t>(at), q);
      !r) {
    // Nothing changed; the operator may try again or cancel.
    ctx_.Messages.Error(r.error);
    return;
  }
  if (scoring) {
    // The corrected call, band or mode may make it or a later contact a
    // repeat, or bring other points and multipliers: the totals come out as
    // a rescoring gives them.
    LogIoResult r = RescoreAfterEdit(*scoring, static_cast<std::size_t>(at), oldCall, ctx_.Rows);
    ctx_.Host.TotalsChanged();
    if (!r) ctx_.Messages.Error(r.error);
  }
  if (ctx_.Team.Connected() && !ctx_.Team.NetEditQSO(ctx_.LogQSOs[static_cast<std::size_t>(at)]))
    ctx_.Messages.Error(Translate("Error network save!"));
  savedIndex_ = at;
  accept();
}

bool TEditQSOWin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    // Space moves on through call, sent and received exchange; no blank is typed.
    if (watched == eCALL_) eSent_->setFocus();
    else if (watched == eSent_) eRcvd_->setFocus();
    else if (watched == eRcvd_) eCALL_->setFocus();
    else return QDialog::eventFilter(watched, event);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TEditQSOWin::hideEvent(QHideEvent* e) {
  StoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement);
  QDialog::hideEvent(e);
}

}  // namespace quorva
