#pragma once
// The two workers on the spot table. Each serves requests on a thread of its
// own: Run waits for a request (waking at once when one comes or a stop is
// asked, else testing again every IdlePoll), serves it and waits again. They
// read the spot table only; whatever reads the log, the contest or the lists
// is left to the receiver of their results, which runs it on the GUI thread,
// where those change. A request made while one waits replaces it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <vector>

#include "net/spot_table.h"

namespace quorva {

// Waits for and takes requests of one kind.
class RequestSlot {
 public:
  // Marks a request as waiting and wakes the waiting worker.
  void Post();
  // True as soon as a request waits (and takes it); false when stop was
  // asked first. Tests a waiting request at least every poll.
  bool Wait(std::stop_token stop, std::chrono::milliseconds poll);
  // Takes a waiting request without waiting.
  bool Take();

 private:
  std::mutex mutex_;
  std::condition_variable_any cv_;
  bool pending_ = false;
};

// The on-frequency search: which spotted station is nearest to the rig.
struct OnFreqResult {
  int32_t ReqFreq = 0;
  std::optional<OnFreqSpot> Spot;  // none: "No Data"
  std::string Text = "No Data";    // what the entry window shows
};

class OnFreqWorker {
 public:
  explicit OnFreqWorker(const SpotTable& table) : table_(table) {}

  // The rig is at hz; spots up to tolerance Hz away count as on frequency,
  // among those that usable (when given) accepts.
  void RequestFreq(int32_t hz, int32_t tolerance, SpotFilter usable = {});
  // Serves requests until stop is asked.
  void Run(std::stop_token stop);
  // Serves a waiting request now; false when none waited.
  bool ServePending();

  // Called on the worker's thread with each result; set before Run starts.
  std::function<void(const OnFreqResult&)> OnResult;
  std::chrono::milliseconds IdlePoll{6000};

 private:
  void Serve();

  const SpotTable& table_;
  RequestSlot slot_;
  std::mutex mutex_;
  int32_t reqFreq_ = 0;
  int32_t tolerance_ = kDefaultOnFreqTolerance;
  SpotFilter usable_;
};

// After a saved contact: the spots still marked as new multipliers, to be
// tested again by the receiver. Saves in quick succession are served by one pass.
class SpotUpdateWorker {
 public:
  explicit SpotUpdateWorker(const SpotTable& table) : table_(table) {}

  void RequestPass();
  void Run(std::stop_token stop);
  bool ServePending();

  // Called on the worker's thread with the marked spots in the table's order;
  // not called when there are none.
  std::function<void(std::vector<SpotRecord> marked)> OnMarked;
  std::chrono::milliseconds IdlePoll{6000};

 private:
  void Serve();

  const SpotTable& table_;
  RequestSlot slot_;
};

}  // namespace quorva
