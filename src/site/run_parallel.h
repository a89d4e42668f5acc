#ifndef SKEINLY_SITE_RUN_PARALLEL_H_
#define SKEINLY_SITE_RUN_PARALLEL_H_

// The site check's one way of spreading work over threads. Not an interface
// of the site layer: only the check's steps include it.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace skeinly::site {

// How often RunParallel tells its progress.
inline constexpr auto kProgressInterval = std::chrono::milliseconds(30);

// How many items of `count` a thread of RunParallel takes at once when
// each is small (a lookup, a copy): few enough to share the work evenly,
// many enough that the threads do not queue for the next number.
inline std::size_t SmallItems(std::size_t count, int jobs) {
  return std::max<std::size_t>(
      1, count / (8 * static_cast<std::size_t>(std::max(1, jobs))));
}

// Threads the site check's steps borrow and give back, kept for the
// process's life: a check on many threads starts each step without
// starting threads (each start and join is a few tens of microseconds, so
// the many short steps of a Check again would spend milliseconds on them).
// Safe from several threads at once; a task never waits for another.
class WorkerThreads {
 public:
  // The threads of this process, none until one is asked for.
  static WorkerThreads& Shared();

  // Starts `task` at once on an idle thread, or on a new one when none is
  // idle, so tasks started together run together, and one that waits for
  // another (or starts more) cannot wait for a thread.
  void Start(std::function<void()> task);

 private:
  struct Idle;
  WorkerThreads() = default;
  void Serve(std::function<void()> task);

  std::mutex mutex_;
  // The threads waiting for a task.
  std::vector<Idle*> idle_;
};

// Work that runs on a borrowed thread while this one goes on.
class WorkAside {
 public:
  explicit WorkAside(std::function<void()> work);
  // Waits for the work to end.
  ~WorkAside();
  WorkAside(const WorkAside&) = delete;
  WorkAside& operator=(const WorkAside&) = delete;

  // Returns once the work has ended.
  void Wait();

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool running_ = true;
};

// Runs `work(i, worker)` for each i of `count` on `jobs` threads (this one
// among them when no progress is asked for), `grain` items at a time,
// calling `progress(done)` on this thread meanwhile, and says how many ran:
// when `cancel` becomes true no more are started, also within a run of
// `grain`. `worker` is below `jobs`, and no two threads run with the same
// one at once. A single piece of work (a second check after one document
// changed) runs on this thread.
template <typename Work>
std::size_t RunParallel(std::size_t count, int jobs,
                        const std::atomic<bool>& cancel,
                        const std::function<void(std::size_t)>& progress,
                        Work&& work, std::size_t grain = 1) {
  if (count <= 1) {
    std::size_t done = 0;
    if (count == 1 && !cancel.load(std::memory_order_relaxed)) {
      work(std::size_t{0}, 0);
      done = 1;
    }
    if (progress) progress(done);
    return done;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  const int workers =
      std::max(1, static_cast<int>(std::min<std::size_t>(
                      static_cast<std::size_t>(std::max(1, jobs)),
                      (count + grain - 1) / std::max<std::size_t>(1, grain))));
  auto run = [&](int t) {
    while (!cancel.load(std::memory_order_relaxed)) {
      const std::size_t begin = next.fetch_add(grain);
      if (begin >= count) break;
      const std::size_t end = std::min(count, begin + grain);
      // A Cancel is seen between the items of a run too.
      std::size_t i = begin;
      for (; i < end; ++i) {
        if (i > begin && cancel.load(std::memory_order_relaxed)) break;
        work(i, t);
      }
      done.fetch_add(i - begin, std::memory_order_relaxed);
    }
  };
  // Without progress to tell, this thread is worker 0.
  const int first_borrowed = progress ? 0 : 1;
  int running = workers - first_borrowed;
  for (int t = first_borrowed; t < workers; ++t) {
    WorkerThreads::Shared().Start([&, t] {
      run(t);
      // The last use of this call's state: it may end once this is seen.
      std::lock_guard<std::mutex> lock(mutex);
      if (--running == 0) finished.notify_all();
    });
  }
  if (!progress) run(0);
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, kProgressInterval);
      if (progress) {
        lock.unlock();
        progress(done.load());
        lock.lock();
      }
    }
  }
  if (progress) progress(done.load());
  return done.load();
}

// RunParallel for work that is never cancelled and reports no progress.
template <typename Work>
void RunAll(std::size_t count, int jobs, Work&& work, std::size_t grain = 1) {
  static const std::atomic<bool> never{false};
  RunParallel(count, jobs, never, {}, std::forward<Work>(work), grain);
}

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_RUN_PARALLEL_H_
