#include "site/run_parallel.h"

#include <thread>

#include <pthread.h>

namespace skeinly::site {

// A thread between tasks: it waits for `task` to be set.
struct WorkerThreads::Idle {
  std::condition_variable wake;
  std::function<void()> task;
};

WorkerThreads& WorkerThreads::Shared() {
  // Never destroyed: a thread still between tasks when the process ends
  // must not outlive what it waits on.
  static WorkerThreads* const threads = [] {
    auto* made = new WorkerThreads();
    // A forked child has none of these threads: it starts its own.
    ::pthread_atfork([] { Shared().mutex_.lock(); },
                     [] { Shared().mutex_.unlock(); },
                     [] {
                       WorkerThreads& child = Shared();
                       child.idle_.clear();
                       child.mutex_.unlock();
                     });
    return made;
  }();
  return *threads;
}

void WorkerThreads::Start(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      Idle* idle = idle_.back();
      idle_.pop_back();
      idle->task = std::move(task);
      idle->wake.notify_one();
      return;
    }
  }
  std::thread([this, task = std::move(task)]() mutable {
    Serve(std::move(task));
  }).detach();
}

void WorkerThreads::Serve(std::function<void()> task) {
  Idle idle;
  while (true) {
    task();
    task = nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.push_back(&idle);
    idle.wake.wait(lock, [&] { return idle.task != nullptr; });
    task = std::move(idle.task);
    idle.task = nullptr;
  }
}

WorkAside::WorkAside(std::function<void()> work) {
  WorkerThreads::Shared().Start([this, work = std::move(work)] {
    work();
    // The last use of this object: it may go once this is seen.
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    ended_.notify_all();
  });
}

WorkAside::~WorkAside() { Wait(); }

void WorkAside::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait(lock, [this] { return !running_; });
}

}  // namespace skeinly::site
