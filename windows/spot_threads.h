#pragma once
// The main window's two worker threads on the spot table: the on-frequency
// search, which names the spotted station nearest to the rig, and the spot
// update, which drops the new-multiplier mark of spots that no longer bring
// one after a saved contact. The threads read the spot table only. Whatever
// reads the log, the contest or its lists (the log check of the station on
// frequency, the multiplier test of a marked spot) runs here on the GUI
// thread, where those change, when the threads' results arrive: so no lock
// beyond the table's own is needed and no worker can see a contact half saved.
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/spot_table.h"
#include "net/spot_workers.h"

namespace quorva {

class WorkerThreads;

class SpotThreads {
 public:
  // What the results reach; every call is made on the GUI thread.
  struct Ports {
    // The log check of a call on the entry window's band and mode now: not 0
    // shows the station struck out.
    std::function<uint8_t(const std::string& call)> CheckCall;
    // The entry window's on-frequency field.
    std::function<void(const std::string& text, bool struckOut)> ShowOnFreq;
    // The tolerance the entry window set from its mode (Hz).
    std::function<int32_t()> Tolerance;
    // The spot life of the options (seconds): an older spot is not on frequency
    // any more, as it is no longer in the cluster list. Unset: every spot counts.
    std::function<int32_t()> SpotLifeTime;
    std::function<TDateTime()> NowUtc;
    // Whether a spotted station would still bring a new multiplier.
    std::function<bool(const std::string& call, const std::string& band, const std::string& mode)> IsNewMult;
    // Marks were dropped: the cluster window shows the table again.
    std::function<void()> SpotsChanged;
  };

  // Create on the GUI thread. The threads run in workers, which must be
  // stopped before this goes (the destructor stops them at the latest).
  SpotThreads(SpotTable& table, WorkerThreads& workers, Ports ports);
  ~SpotThreads();
  SpotThreads(const SpotThreads&) = delete;
  SpotThreads& operator=(const SpotThreads&) = delete;

  // Starts both threads; false when the workers were already stopped.
  bool Start();
  // The entry window read the rig at hz. The request leaves once the reading
  // is finished, so that it takes the tolerance of the mode just read.
  void RequestFreq(int32_t hz);
  // Searches again for the frequency last requested (the spots changed or
  // aged since); nothing before the first request.
  void RefreshOnFreq();
  // After each saved contact.
  void StartSpotUpdate();

  // The GUI thread's side of the results, also for tests without the threads.
  void ShowResult(const OnFreqResult& r);
  void UpdateMarks(const std::vector<SpotRecord>& marked);
  OnFreqWorker& OnFreq() { return onFreq_; }
  SpotUpdateWorker& Update() { return update_; }

 private:
  SpotTable& table_;
  WorkerThreads& workers_;
  Ports ports_;
  // Results are queued to this object: those still queued when it goes are dropped.
  QObject context_;
  OnFreqWorker onFreq_;
  SpotUpdateWorker update_;
  std::optional<int32_t> lastHz_;  // GUI thread
};

}  // namespace quorva
