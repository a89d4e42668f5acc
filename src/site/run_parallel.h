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
#include <thread>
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

// Runs `work(i, worker)` for each i of `count` on `jobs` threads, `grain`
// items at a time, calling `progress(done)` on this thread meanwhile, and
// says how many ran: when `cancel` becomes true no more are started, also
// within a run of `grain`. A
// single piece of work (a second check after one document changed) runs on
// this thread: starting one would cost more than it.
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
  int running = std::max(1, std::min<int>(jobs, static_cast<int>(count)));
  std::vector<std::thread> threads;
  const int total_threads = running;
  for (int t = 0; t < total_threads; ++t) {
    threads.emplace_back([&, t] {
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
      std::lock_guard<std::mutex> lock(mutex);
      if (--running == 0) finished.notify_all();
    });
  }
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
  for (std::thread& thread : threads) thread.join();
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
