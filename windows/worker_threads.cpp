#include "windows/worker_threads.h"

namespace quorva {

bool WorkerThreads::Start(std::function<void(std::stop_token)> body) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopped_) return false;
  threads_.emplace_back(std::move(body));
  return true;
}

void WorkerThreads::StopAll() {
  std::vector<std::jthread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    threads.swap(threads_);
  }
  // All are told first, so they wind down together rather than one by one.
  for (auto& t : threads) t.request_stop();
  for (auto& t : threads)
    if (t.joinable()) t.join();
}

std::size_t WorkerThreads::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return threads_.size();
}

}  // namespace quorva
