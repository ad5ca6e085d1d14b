#pragma once
// The timers of an entry window's automatic sending: the automatic CQ with
// its countdown clock, the type-ahead pause and the pause that ends the
// typing of a call. The window says what each one does when it fires.
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

namespace quorva {

class EntrySendTimers final : public QObject {
  Q_OBJECT
 public:
  explicit EntrySendTimers(QObject* parent = nullptr);

  // Automatic CQ: the CQ comes again every intervalSec seconds; the countdown
  // runs hidden and each of its ticks reports "MM:SS".
  void StartAutoCQ(int intervalSec);
  void StopAutoCQ();
  bool AutoCQRunning() const;
  int Countdown() const { return countdown_; }
  std::function<void()> OnAutoCQ;
  std::function<void(const QString&)> OnCountdown;
  // The timers' handlers, public so that tests need not wait for them.
  void CQTimerTimer();
  void CQClockCountdownTick();

  // Type-ahead: while it runs, typed call characters also go to the CW buffer.
  void StartTypeAhead();
  bool TypeAhead() const;
  // Ends the type-ahead without its macro (the operator stopped the CW).
  void CancelTypeAhead();
  std::function<void()> OnTypeAheadEnd;
  void Timer1Timer();

  // The pause after a call keystroke; OnAutoCallTerminate returns false when
  // there is no call yet, and the pause then starts again.
  void RestartAutoCallTerminate(int ms);
  void StopAutoCallTerminate();
  bool AutoCallTerminateRunning() const;
  std::function<bool()> OnAutoCallTerminate;
  void AutoCallTerminateTimerTimer();

 private:
  QTimer* CQTimer_;
  QTimer* CQClock_;
  QTimer* Timer1_;
  QTimer* AutoCallTerminateTimer_;
  int interval_ = 0;
  int countdown_ = 0;
};

}  // namespace quorva
