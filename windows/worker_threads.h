#pragma once
// The worker threads of the logging program. They read the log, the contest
// and the spot table, so they are all stopped and joined before any of that is
// destroyed: the owner calls StopAll before it tears down windows and state.
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace quorva {

class WorkerThreads {
 public:
  WorkerThreads() = default;
  ~WorkerThreads() { StopAll(); }
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Runs body on a thread of its own; body returns soon after its stop token
  // is set. Refused (false) once StopAll has run: nothing may start during
  // shut-down.
  bool Start(std::function<void(std::stop_token)> body);
  // Asks every thread to stop, then waits for each of them.
  void StopAll();
  std::size_t Count() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::jthread> threads_;
  bool stopped_ = false;
};

}  // namespace quorva
