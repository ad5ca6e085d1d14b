/*
 * Runs four child QTimers and turns their timeouts into the window's callbacks. The CQ timer
 * repeats the automatic CQ every interval and resets the countdown, while the one-second clock
 * counts it down and reports it as text. The type-ahead and call-ending timers stop themselves
 * when they fire. The call-ending timer starts again whenever its callback reports no call yet.
 */
#include "windows/entry_send_timers.h"

#include <QTimer>

namespace quorva {

namespace {
// Negative seconds show as "00:00", and minutes are not capped: 125 gives "02:05", 6000 gives
// "100:00".
QString MinutesSeconds(int s) {
  if (s < 0) s = 0;
  return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

EntrySendTimers::EntrySendTimers(QObject* parent)
    : QObject(parent),
      CQTimer_(new QTimer(this)),
      CQClock_(new QTimer(this)),
      Timer1_(new QTimer(this)),
      AutoCallTerminateTimer_(new QTimer(this)) {
  CQTimer_->setObjectName("CQTimer");
  CQClock_->setObjectName("CQClock");
  CQClock_->setInterval(1000);
  Timer1_->setObjectName("Timer1");
  Timer1_->setInterval(1000);
  AutoCallTerminateTimer_->setObjectName("AutoCallTerminateTimer");
  AutoCallTerminateTimer_->setInterval(500);
  connect(CQTimer_, &QTimer::timeout, this, [this] { CQTimerTimer(); });
  connect(CQClock_, &QTimer::timeout, this, [this] { CQClockCountdownTick(); });
  connect(Timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(AutoCallTerminateTimer_, &QTimer::timeout, this, [this] { AutoCallTerminateTimerTimer(); });
}

void EntrySendTimers::StartAutoCQ(int intervalSec) {
  interval_ = intervalSec;
  // The countdown starts full, so the clock's first tick, one second later, shows interval minus
  // one.
  countdown_ = intervalSec;
  CQTimer_->start(intervalSec * 1000);
  CQClock_->start();
}

void EntrySendTimers::StopAutoCQ() {
  CQTimer_->stop();
  CQClock_->stop();
}

bool EntrySendTimers::AutoCQRunning() const { return CQTimer_->isActive(); }

void EntrySendTimers::CQTimerTimer() {
  // Resetting here keeps the shown countdown in step with each repeated CQ.
  countdown_ = interval_;
  if (OnAutoCQ) OnAutoCQ();
}

void EntrySendTimers::CQClockCountdownTick() {
  // The countdown stops at zero and never goes negative.
  if (countdown_ > 0) --countdown_;
  if (OnCountdown) OnCountdown(MinutesSeconds(countdown_));
}

void EntrySendTimers::StartTypeAhead() { Timer1_->start(); }

bool EntrySendTimers::TypeAhead() const { return Timer1_->isActive(); }

void EntrySendTimers::CancelTypeAhead() { Timer1_->stop(); }

void EntrySendTimers::Timer1Timer() {
  // Stopping first makes TypeAhead() false inside OnTypeAheadEnd and ends the pause after one
  // firing.
  Timer1_->stop();
  if (OnTypeAheadEnd) OnTypeAheadEnd();
}

void EntrySendTimers::RestartAutoCallTerminate(int ms) { AutoCallTerminateTimer_->start(ms); }

void EntrySendTimers::StopAutoCallTerminate() { AutoCallTerminateTimer_->stop(); }

bool EntrySendTimers::AutoCallTerminateRunning() const { return AutoCallTerminateTimer_->isActive(); }

void EntrySendTimers::AutoCallTerminateTimerTimer() {
  // The interval is read before stopping, so a restart reuses the last ms given, or 500 by
  // default.
  const int ms = AutoCallTerminateTimer_->interval();
  AutoCallTerminateTimer_->stop();
  if (OnAutoCallTerminate && !OnAutoCallTerminate()) AutoCallTerminateTimer_->start(ms);
}

}  // namespace quorva
