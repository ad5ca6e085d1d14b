/*
 * Turns posted requests into calls on the spot table: a Post sets one flag in a RequestSlot, and
 * Wait or Take clears it, so several posts before a serve collapse into one pass. Each worker's
 * Serve copies what the request holds, queries the const table and hands the result to its
 * callback on the serving thread.
 */
#include "net/spot_workers.h"

namespace quorva {

void RequestSlot::Post() {
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
  }
  cv_.notify_all();
}

bool RequestSlot::Wait(std::stop_token stop, std::chrono::milliseconds poll) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    // Returns false on timeout or stop; the loop then tests stop again, so a stop ends Wait
    // without taking a request.
    if (cv_.wait_for(lock, stop, poll, [this] { return pending_; })) {
      pending_ = false;
      return true;
    }
  }
  return false;
}

bool RequestSlot::Take() {
  std::lock_guard lock(mutex_);
  const bool was = pending_;
  pending_ = false;
  return was;
}

void OnFreqWorker::RequestFreq(int32_t hz, int32_t tolerance, SpotFilter usable) {
  {
    std::lock_guard lock(mutex_);
    reqFreq_ = hz;
    tolerance_ = tolerance;
    usable_ = std::move(usable);
  }
  slot_.Post();
}

void OnFreqWorker::Run(std::stop_token stop) {
  while (slot_.Wait(stop, IdlePoll)) Serve();
}

bool OnFreqWorker::ServePending() {
  if (!slot_.Take()) return false;
  Serve();
  return true;
}

void OnFreqWorker::Serve() {
  OnFreqResult r;
  int32_t tolerance;
  SpotFilter usable;
  {
    std::lock_guard lock(mutex_);
    r.ReqFreq = reqFreq_;
    tolerance = tolerance_;
    usable = usable_;
  }
  r.Spot = table_.NearestOnFreq(r.ReqFreq, tolerance, usable);
  if (r.Spot) r.Text = OnFreqText(*r.Spot);
  if (OnResult) OnResult(r);
}

void SpotUpdateWorker::RequestPass() { slot_.Post(); }

void SpotUpdateWorker::Run(std::stop_token stop) {
  while (slot_.Wait(stop, IdlePoll)) Serve();
}

bool SpotUpdateWorker::ServePending() {
  if (!slot_.Take()) return false;
  Serve();
  return true;
}

void SpotUpdateWorker::Serve() {
  std::vector<SpotRecord> marked =
      table_.List(SpotOrder::Time, [](const TSpot& s) { return s.mult == kNewMultMark; });
  if (!marked.empty() && OnMarked) OnMarked(std::move(marked));
}

}  // namespace quorva
