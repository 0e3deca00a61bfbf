#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "host/threads.h"

namespace isles::host {

#if ISLES_THREADS
/// A thread that does jobs in order. Those not begun when it is destroyed are dropped.
class ThreadWorker {
 public:
  using Job = std::function<void()>;

  void post(Job job) {
    const std::scoped_lock lock(mutex_);
    jobs_.push_back(std::move(job));
    posted_.notify_one();
  }

 private:
  /// Empty when it is time to stop.
  Job take(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    posted_.wait(lock, stop, [this] { return !jobs_.empty(); });
    if (stop.stop_requested()) return {};
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
  }

  std::mutex mutex_;
  std::condition_variable_any posted_;
  std::deque<Job> jobs_;
  std::jthread thread_{[this](const std::stop_token& stop) {
    while (const Job job = take(stop)) job();
  }};
};

#endif

/// Without threads, a job is done as it is posted.
class InlineWorker {
 public:
  using Job = std::function<void()>;

  void post(const Job& job) { job(); }
};

#if ISLES_THREADS
using Worker = ThreadWorker;
#else
using Worker = InlineWorker;
#endif

}  // namespace isles::host
