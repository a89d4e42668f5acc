#include "site/run_parallel.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skeinly::site {
namespace {

struct Spread {
  std::size_t count;
  int jobs;
  std::size_t grain;
  bool progress;
};

// Every item runs once, with a worker number below `jobs` that no other
// thread holds meanwhile, whether this thread works too (no progress) or
// only tells the progress.
TEST(RunParallelTest, EachItemOnceOnAWorkerOfItsOwn) {
  const Spread cases[] = {
      {0, 4, 1, false},    {1, 4, 1, true},     {2, 8, 1, false},
      {7, 3, 1, true},     {1000, 8, 1, false}, {1000, 8, 64, true},
      {1000, 1, 5, false}, {5, 16, 2, false},   {300, 4, 1000, false},
  };
  for (const Spread& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.count << " items, " << c.jobs << " jobs, grain "
                 << c.grain << (c.progress ? ", progress" : ""));
    std::vector<std::atomic<int>> runs(c.count);
    std::vector<std::atomic<int>> busy(static_cast<std::size_t>(c.jobs));
    std::atomic<bool> shared_worker{false};
    std::atomic<bool> worker_out_of_range{false};
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> progress_elsewhere{false};
    std::function<void(std::size_t)> progress;
    if (c.progress) {
      progress = [&](std::size_t) {
        if (std::this_thread::get_id() != caller) progress_elsewhere = true;
      };
    }
    const std::atomic<bool> cancel{false};
    const std::size_t done = RunParallel(
        c.count, c.jobs, cancel, progress,
        [&](std::size_t i, int worker) {
          if (worker < 0 || worker >= c.jobs) {
            worker_out_of_range = true;
            return;
          }
          auto& mine = busy[static_cast<std::size_t>(worker)];
          if (mine.fetch_add(1) != 0) shared_worker = true;
          ++runs[i];
          std::this_thread::yield();
          mine.fetch_sub(1);
        },
        c.grain);
    EXPECT_EQ(done, c.count);
    EXPECT_FALSE(worker_out_of_range);
    EXPECT_FALSE(shared_worker);
    EXPECT_FALSE(progress_elsewhere);
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i], 1) << i;
  }
}

TEST(RunParallelTest, NoItemStartsOnceCancelled) {
  for (bool progress : {false, true}) {
    std::atomic<bool> cancel{false};
    std::atomic<std::size_t> after_cancel{0};
    std::function<void(std::size_t)> tell;
    if (progress) tell = [](std::size_t) {};
    const std::size_t done = RunParallel(
        10000, 4, cancel, tell,
        [&](std::size_t i, int) {
          if (cancel) ++after_cancel;
          if (i == 10) cancel = true;
        },
        100);
    EXPECT_LT(done, 10000u);
    // Only items already started when the flag was set may run after it:
    // at most one per worker.
    EXPECT_LE(after_cancel.load(), 4u);
  }
}

// Work that spreads work of its own, as a step does from inside another,
// ends: a task never waits for a thread another task holds.
TEST(RunParallelTest, WorkInsideWorkEnds) {
  std::atomic<std::size_t> inner{0};
  RunAll(8, 8, [&](std::size_t, int) {
    RunAll(50, 4, [&](std::size_t, int) { ++inner; });
  });
  EXPECT_EQ(inner.load(), 400u);
}

// A child forked after the threads were used (a test that drops its
// privileges, a program that forks) has none of them, and spreads its work
// on threads of its own.
TEST(RunParallelTest, AForkedChildSpreadsWorkToo) {
  std::atomic<std::size_t> parent{0};
  RunAll(100, 8, [&](std::size_t, int) { ++parent; });
  ASSERT_EQ(parent.load(), 100u);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);  // a child that waits for a thread it lacks is killed
    std::atomic<std::size_t> mine{0};
    RunAll(100, 8, [&](std::size_t, int) { ++mine; });
    ::_exit(mine.load() == 100 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status))
      << "the child was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace skeinly::site
