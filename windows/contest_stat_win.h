#pragma once
// "Contest statistic": the running totals of the contest, the statistics grid
// per band and mode, the contact rates of the last ten minutes and hour, one
// extra counter, and the rescoring of the whole log ("Update"). The window
// shows what the totals keep in the statistics model; it holds none itself.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contests/contest_selection.h"
#include "desk/log_views.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace quorva {

// A repeating timer whose ticks a test can fire itself.
class TickTimer {
 public:
  virtual ~TickTimer() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  std::function<void()> OnTimer;
};

// The real one, on the event loop.
std::unique_ptr<TickTimer> MakeTickTimer(int intervalMs, QObject* parent);

class TContestStatWin : public QWidget {
  Q_OBJECT
 public:
  // Null timers become real ones (10 s for the rates, 60 s for the score report).
  TContestStatWin(LogWindowsContext& ctx, std::unique_ptr<TickTimer> rateTimer = nullptr,
                  std::unique_ptr<TickTimer> scoreReportTimer = nullptr, QWidget* parent = nullptr);
  ~TContestStatWin() override;

  // The grid headers and the points caption of the selected contest.
  void LayOut(const ContestLayout& layout);
  // The labels and the grid from the statistics model.
  void ShowStat();
  // The rate tick; also run after every saved contact and at the set-up.
  void Timer1Timer();
  void ScoreReportTimerTimer();
  // "Update": the rescoring of the whole log.
  void Button1Click();
  void StoreSettings();
  // The selected contest's band and mode lists; empty before the first selection.
  const std::vector<std::string>& GetBands() const;
  const std::vector<std::string>& GetModes() const;

  // The extra counter's text for the entry window's counter cell, with the
  // warning colours when alarm is set.
  std::function<void(const QString& text, bool alarm)> ShowEntryCounter;
  // The whole log was rebuilt: the log grid and the multipliers window follow.
  std::function<void()> AfterRescore;
  // The on-line score report (on the tick of the first minute of an hour).
  std::function<void()> OnScoreReport;
  // The window was closed: its toolbar button goes up.
  std::function<void()> OnClosed;
  // Whether the score report is on; none means off.
  const ProgramOptions* Options = nullptr;

  TickTimer& RateTimer() { return *timer1_; }
  QLabel* lblTotalQSO;
  QLabel* lblPoints;
  QLabel* lblMults;
  QLabel* lblScore;
  QLabel* Label3;  // the points caption
  QLabel* Rate1h;
  QLabel* rate10;
  QLabel* DifCalls;
  QLabel* lblExtName;
  QLabel* lblExtValue;
  QPushButton* Button1;
  QTableWidget* sgQSOStat;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetCell(int col, int row, const QString& text, bool header);

  LogWindowsContext& ctx_;
  std::unique_ptr<TickTimer> timer1_;
  std::unique_ptr<TickTimer> scoreReportTimer_;
};

}  // namespace quorva
