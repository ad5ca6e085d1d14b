/*
 * Builds the contest statistics window and keeps it in step with the statistics model it reads
 * through the context. Two tick timers drive it: the rate timer recomputes the rates and the extra
 * counter, and the score-report timer fires the report hook on the hour. Both timers can be
 * injected, so a test can fire the ticks itself. LayOut sets the grid headers from the contest
 * layout and then calls ShowStat, which copies the model's totals and per-mode, per-band counts
 * into the labels and the grid. Button1Click rescores the log, shows the statistics again and
 * notifies AfterRescore.
 */
#include "windows/contest_stat_win.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "contests/contest_stats.h"
#include "contests/rescore.h"
#include "engine/app_paths.h"
#include "engine/file_util.h"
#include "windows/form_persist.h"
#include "windows/free_memory.h"
#include "windows/log_grid_support.h"
#include "desk/operator_messages.h"

namespace quorva {
namespace {

// The size too: a first start fits the window to the screen, and it keeps that.
constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;
const std::string kSection = "ContestStatWin";
// Row 0 holds the headers of up to six bands and column 0 the headers of up to three modes; cell
// (0,0) holds the total count.
constexpr int kGridCols = 7, kGridRows = 4;
constexpr int kGridColWidth = 46;
const QColor kHeaderBackground(0xFA, 0xFA, 0xE6);  // $E6FAFA

class QtTickTimer final : public TickTimer {
 public:
  QtTickTimer(int intervalMs, QObject* parent) : timer_(new QTimer(parent)) {
    timer_->setInterval(intervalMs);
    // OnTimer is called only when it is set, so a tick that arrives before a handler is assigned
    // does nothing.
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
      if (OnTimer) OnTimer();
    });
  }
  void SetEnabled(bool on) override {
    if (on)
      timer_->start();
    else
      timer_->stop();
  }
  bool Enabled() const override { return timer_->isActive(); }

 private:
  QTimer* timer_;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Only the text colour changes; the background is left as it is.
void SetColor(QLabel* label, const QColor& c) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, c);
  label->setPalette(p);
}

}  // namespace

std::unique_ptr<TickTimer> MakeTickTimer(int intervalMs, QObject* parent) {
  return std::make_unique<QtTickTimer>(intervalMs, parent);
}

TContestStatWin::TContestStatWin(LogWindowsContext& ctx, std::unique_ptr<TickTimer> rateTimer,
                                 std::unique_ptr<TickTimer> scoreReportTimer, QWidget* parent)
    : QWidget(parent), ctx_(ctx), timer1_(std::move(rateTimer)), scoreReportTimer_(std::move(scoreReportTimer)) {
  setObjectName(QString::fromStdString(kSection));
  setWindowFlags(Qt::Tool);
  setWindowTitle("Contest statistic");

  auto* layout = new QVBoxLayout(this);
  // The label rows close together: the window then finds room beside the
  // main bar grown by the docked cluster list on a small screen.
  layout->setContentsMargins(6, 4, 6, 4);
  auto* totals = new QGridLayout;
  totals->setVerticalSpacing(2);
  layout->addLayout(totals);
  auto pair = [&](const char* name, const char* caption, const char* valueName, int row, int col) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    auto* v = new QLabel("0", this);
    v->setObjectName(valueName);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(l, row, col);
    totals->addWidget(v, row, col + 1);
    return std::pair{l, v};
  };
  // Most rows keep only the value label. The points row keeps its caption too, because LayOut
  // replaces that caption per contest.
  lblTotalQSO = pair("Label1", "Total QSO", "lblTotalQSO", 0, 0).second;
  auto points = pair("Label3", "QSO points", "lblPoints", 1, 0);
  Label3 = points.first;
  lblPoints = points.second;
  lblMults = pair("Label5", "Multipliers", "lblMults", 2, 0).second;
  lblScore = pair("Label7", "Score", "lblScore", 3, 0).second;
  Button1 = new QPushButton("Update", this);
  Button1->setObjectName("Button1");
  // The Update button spans all four total rows in column 2.
  totals->addWidget(Button1, 0, 2, 4, 1);

  sgQSOStat = new QTableWidget(kGridRows, kGridCols, this);
  sgQSOStat->setObjectName("sgQSOStat");
  sgQSOStat->horizontalHeader()->hide();
  sgQSOStat->verticalHeader()->hide();
  sgQSOStat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgQSOStat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgQSOStat->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The grid is disabled so it takes no clicks or focus. The palette then copies the active text
  // and base colours into the disabled group.
  sgQSOStat->setEnabled(false);
  // Display only, but as readable as an enabled grid.
  QPalette p = sgQSOStat->palette();
  p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
  p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Base));
  sgQSOStat->setPalette(p);
  for (int c = 0; c < kGridCols; ++c) sgQSOStat->setColumnWidth(c, kGridColWidth);
  // Every item is created here because SetCell sets the header background only when it creates an
  // item.
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridCols; ++c) SetCell(c, r, "", r == 0 || c == 0);
  // The size fits exactly seven 46-pixel columns and four rows plus the frame on both sides, so no
  // scrolling is needed; the width is 7 × 46 = 322 plus twice the frame width.
  sgQSOStat->setFixedSize(kGridColWidth * kGridCols + 2 * sgQSOStat->frameWidth(),
                          sgQSOStat->rowHeight(0) * kGridRows + 2 * sgQSOStat->frameWidth());
  layout->addWidget(sgQSOStat);

  auto* rates = new QGridLayout;
  rates->setVerticalSpacing(2);
  layout->addLayout(rates);
  auto rate = [&](const char* name, const char* caption, const char* valueName, int row) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    auto* v = new QLabel("0", this);
    v->setObjectName(valueName);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rates->addWidget(l, row, 0);
    rates->addWidget(v, row, 1);
    return v;
  };
  Rate1h = rate("Label2", "Last hour rate", "Rate1h", 0);
  rate10 = rate("Label4", "Last 10 min rate", "rate10", 1);
  DifCalls = rate("Label6", "Different calls", "DifCalls", 2);
  lblExtName = new QLabel("----", this);
  lblExtName->setObjectName("lblExtName");
  lblExtValue = new QLabel("0", this);
  lblExtValue->setObjectName("lblExtValue");
  lblExtValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rates->addWidget(lblExtName, 3, 0);
  rates->addWidget(lblExtValue, 3, 1);
  // The extra counter stays hidden until a rate tick reports it as Shown.
  lblExtName->hide();
  lblExtValue->hide();

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  if (!timer1_) timer1_ = MakeTickTimer(10000, this);
  if (!scoreReportTimer_) scoreReportTimer_ = MakeTickTimer(60000, this);
  // The handlers are assigned after any null timer is replaced, so injected and real timers both
  // get them.
  timer1_->OnTimer = [this] { Timer1Timer(); };
  scoreReportTimer_->OnTimer = [this] { ScoreReportTimerTimer(); };
  timer1_->SetEnabled(true);
  scoreReportTimer_->SetEnabled(true);

  RestoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement);
}

TContestStatWin::~TContestStatWin() = default;

void TContestStatWin::SetCell(int col, int row, const QString& text, bool header) {
  QTableWidgetItem* it = sgQSOStat->item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    it->setTextAlignment(Qt::AlignCenter);
    if (header) it->setBackground(kHeaderBackground);
    sgQSOStat->setItem(row, col, it);
  }
  // The text is set only when it differs, so a repeated ShowStat leaves unchanged cells alone.
  if (it->text() != text) it->setText(text);
}

void TContestStatWin::LayOut(const ContestLayout& layout) {
  // Column c shows band c-1. Columns past the contest's bands get empty headers; a four-band
  // contest, for example, leaves columns 5 and 6 blank.
  for (int c = 1; c < kGridCols; ++c) {
    const std::size_t b = static_cast<std::size_t>(c - 1);
    SetCell(c, 0, b < layout.BandHeaders.size() ? Q(layout.BandHeaders[b]) : QString(), true);
  }
  for (int r = 1; r < kGridRows; ++r) {
    const std::size_t m = static_cast<std::size_t>(r - 1);
    SetCell(0, r, m < layout.ModeHeaders.size() ? Q(layout.ModeHeaders[m]) : QString(), true);
  }
  // An empty caption keeps the previous one.
  if (!layout.PointsCaption.empty()) Label3->setText(Q(layout.PointsCaption));
  ShowStat();
}

void TContestStatWin::ShowStat() {
  const ContestStatModel& m = ctx_.Contest.Scoring.Stat;
  // Empty model text leaves a label as it was instead of blanking it.
  auto show = [](QLabel* l, const std::string& text) {
    if (!text.empty()) l->setText(Q(text));
  };
  show(lblTotalQSO, m.lblTotalQSO);
  show(lblPoints, m.lblPoints);
  show(lblMults, m.lblMults);
  show(lblScore, m.lblScore);
  show(DifCalls, m.DifCalls);
  const TContest* contest = ctx_.Contest.CurrentContest.get();
  const std::size_t bands = contest ? contest->Bands.size() : 0;
  const std::size_t modes = contest ? contest->Modes.size() : 0;
  SetCell(0, 0, QString::number(m.QSOStatTotal), true);
  for (int r = 1; r < kGridRows; ++r)
    for (int c = 1; c < kGridCols; ++c) {
      const std::size_t mi = static_cast<std::size_t>(r - 1), bi = static_cast<std::size_t>(c - 1);
      // The model is indexed [mode][band], so row 2, column 3 shows QSOStat[1][2]. Cells outside
      // the contest's modes and bands, and every cell when no contest is selected, stay empty.
      SetCell(c, r, mi < modes && bi < bands ? QString::number(m.QSOStat[mi][bi]) : QString(), false);
    }
}

void TContestStatWin::Timer1Timer() {
  // The timer is stopped during the work and restarted at the end, so the next tick comes a full
  // interval later, also when this is called directly.
  timer1_->SetEnabled(false);
  const TContest* contest = ctx_.Contest.CurrentContest.get();
  // Without a selected contest, the rates are computed against a default-constructed contest.
  const TContest none;
  const StatRates r =
      ComputeStatRates(contest ? *contest : none, ctx_.LogQSOs, ctx_.Contest.Scoring.Stat, UtcClock().NowUtc());
  // Any other visibility value leaves the labels shown or hidden as they were.
  if (r.Ext == ExtVisibility::Hidden) {
    lblExtName->hide();
    lblExtValue->hide();
  } else if (r.Ext == ExtVisibility::Shown) {
    lblExtName->show();
    lblExtValue->show();
  }
  if (!r.ExtName.empty()) lblExtName->setText(Q(r.ExtName));
  rate10->setText(QString::number(r.Rate10));
  Rate1h->setText(QString::number(r.Rate1h));
  lblExtValue->setText(Q(r.ExtValue));
  // An alarm colours both labels red; otherwise the value is dark blue and the name black.
  SetColor(lblExtValue, r.Alarm ? QColor(Qt::red) : QColor(0, 0, 0x80));
  SetColor(lblExtName, r.Alarm ? QColor(Qt::red) : QColor(Qt::black));
  if (ShowEntryCounter) ShowEntryCounter(lblExtValue->text(), r.Alarm);
  timer1_->SetEnabled(true);
}

void TContestStatWin::ScoreReportTimerTimer() {
  // All four conditions must hold: options present, the score report on, the local minute at 0 and
  // a hook set. The 60-second tick normally lands in minute 0 once an hour.
  if (Options && Options->Properties.ScoreReport && QTime::currentTime().minute() == 0 && OnScoreReport)
    OnScoreReport();
}

void TContestStatWin::Button1Click() {
  const std::optional<ScoringContext> c = ctx_.Scoring();
  // Without a scoring context nothing happens, and the cursor is not touched.
  if (!c) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const RescoreResult r = RescoreLog(
      *c, JoinPath(StartDir(), std::string(kRescoreBackupFile)),
      [this](const std::string& question) {
        // The wait cursor is lifted while the question is asked and put back afterwards for the
        // rest of the rescore.
        QApplication::restoreOverrideCursor();
        const bool yes = ctx_.Messages.Confirm(question);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
      },
      ctx_.Rows);
  QApplication::restoreOverrideCursor();
  // A cancel shows no message and redraws nothing.
  if (r.Outcome == RescoreOutcome::Cancelled) return;
  if (r.Outcome == RescoreOutcome::BackupFailed || r.Outcome == RescoreOutcome::FileChanged) {
    // A changed file: nothing was done; the offer to write the log in memory
    // back follows this message.
    ctx_.Messages.Error(r.Message);
    return;
  }
  // A failure is reported, but the window still redraws and AfterRescore still runs.
  if (r.Outcome == RescoreOutcome::Failed) ctx_.Messages.Error(r.Message);
  ShowStat();
  if (AfterRescore) AfterRescore();
  // The old log, the new one and the file's bytes were all held at once.
  GiveBackFreeMemory();
}

const std::vector<std::string>& TContestStatWin::GetBands() const {
  // The static empty list keeps the returned reference valid when no contest is selected. A
  // returned contest list stays tied to that contest object.
  static const std::vector<std::string> none;
  const TContest* c = ctx_.Contest.CurrentContest.get();
  return c ? c->Bands : none;
}

const std::vector<std::string>& TContestStatWin::GetModes() const {
  static const std::vector<std::string> none;
  const TContest* c = ctx_.Contest.CurrentContest.get();
  return c ? c->Modes : none;
}

// Only the placement is stored; the window keeps no other settings.
void TContestStatWin::StoreSettings() { StoreFormPlacement(ctx_.QuorvaIni, *this, kPlacement); }

void TContestStatWin::keyPressEvent(QKeyEvent* event) {
  // Keys that the shared log-window handler takes do not reach the base handler.
  if (HandleLogWindowKey(*event, ctx_.Host)) return;
  QWidget::keyPressEvent(event);
}

void TContestStatWin::closeEvent(QCloseEvent* event) {
  // OnClosed runs after the base handler for every close event that reaches this window.
  QWidget::closeEvent(event);
  if (OnClosed) OnClosed();
}

}  // namespace quorva
