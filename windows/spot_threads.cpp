/*
 * Connects the two spot workers to the GUI thread. The constructor sets each worker's result
 * callback to post the result to context_ as a queued call, so ShowResult and UpdateMarks run on
 * the thread that owns context_. Frequency requests also pass through context_, and the live-spot
 * filter is built there before it goes to the on-frequency worker. Start launches both loops in
 * workers, and the destructor stops them.
 */
#include "windows/spot_threads.h"

#include <QMetaObject>

#include "windows/worker_threads.h"

namespace quorva {

SpotThreads::SpotThreads(SpotTable& table, WorkerThreads& workers, Ports ports)
    : table_(table), workers_(workers), ports_(std::move(ports)), onFreq_(table), update_(table) {
  onFreq_.OnResult = [this](const OnFreqResult& r) {
    // r is captured by value, so the queued call holds its own copy after OnResult returns.
    QMetaObject::invokeMethod(&context_, [this, r] { ShowResult(r); }, Qt::QueuedConnection);
  };
  update_.OnMarked = [this](std::vector<SpotRecord> marked) {
    QMetaObject::invokeMethod(
        &context_, [this, marked = std::move(marked)] { UpdateMarks(marked); }, Qt::QueuedConnection);
  };
}

SpotThreads::~SpotThreads() {
  // The threads call into this object: none may outlive it.
  workers_.StopAll();
}

bool SpotThreads::Start() {
  const bool onFreq = workers_.Start([this](std::stop_token stop) { onFreq_.Run(stop); });
  const bool update = workers_.Start([this](std::stop_token stop) { update_.Run(stop); });
  // Both Start calls have already run before the results are combined, so a failed first start
  // does not skip the second.
  return onFreq && update;
}

void SpotThreads::RequestFreq(int32_t hz) {
  QMetaObject::invokeMethod(
      &context_,
      [this, hz] {
        lastHz_ = hz;
        SpotFilter live;
        // The time and spot life are read once, when the queued call runs, so every spot is
        // compared against one fixed moment; without both ports live stays an empty filter.
        if (ports_.SpotLifeTime && ports_.NowUtc)
          live = [now = ports_.NowUtc(), life = ports_.SpotLifeTime()](const TSpot& s) {
            return !SpotExpired(s, now, life);
          };
        onFreq_.RequestFreq(hz, ports_.Tolerance ? ports_.Tolerance() : kDefaultOnFreqTolerance, std::move(live));
      },
      Qt::QueuedConnection);
}

void SpotThreads::RefreshOnFreq() {
  if (lastHz_) RequestFreq(*lastHz_);
}

void SpotThreads::StartSpotUpdate() { update_.RequestPass(); }

void SpotThreads::ShowResult(const OnFreqResult& r) {
  // Struck out only when the result names a spot and CheckCall gives non-zero for its call.
  const bool struckOut = r.Spot && ports_.CheckCall && ports_.CheckCall(r.Spot->call) != 0;
  if (ports_.ShowOnFreq) ports_.ShowOnFreq(r.Text, struckOut);
}

void SpotThreads::UpdateMarks(const std::vector<SpotRecord>& marked) {
  if (!ports_.IsNewMult) return;
  bool changed = false;
  for (const SpotRecord& r : marked) {
    // The record may have changed or gone since the worker listed it.
    const std::optional<TSpot> now = table_.Get(r.Key);
    if (!now || now->mult != kNewMultMark) continue;
    // SetMult is called before the || so every stale mark is cleared; changed turns true once any
    // call reports a change.
    if (!ports_.IsNewMult(now->dx, now->band, now->mode)) changed = table_.SetMult(r.Key, false) || changed;
  }
  // SpotsChanged fires at most once per batch of marked records.
  if (changed && ports_.SpotsChanged) ports_.SpotsChanged();
}

}  // namespace quorva
