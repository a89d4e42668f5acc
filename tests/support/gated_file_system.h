#ifndef SKEINLY_TESTS_SUPPORT_GATED_FILE_SYSTEM_H_
#define SKEINLY_TESTS_SUPPORT_GATED_FILE_SYSTEM_H_

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "support/read_hook_file_system.h"

namespace skeinly::fakes {

// The real file system, whose document reads stop after the first `open`
// ones until Open(): a check is then surely still reading when the test
// acts on it.
class GatedFileSystem : public fakes::ReadHookFileSystem {
 public:
  explicit GatedFileSystem(int open) : open_(open) {
    on_read = [this](const std::string&) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (open_ > 0) {
        --open_;
      } else if (open_ == 0) {
        reached_ = true;
        changed_.wait(lock, [this] { return open_ < 0; });
      }
    };
  }

  // Lets every read that waits, and every later one, through.
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = -1;
    changed_.notify_all();
  }
  // True once a read waits at the gate.
  bool Reached() const { return reached_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int open_;  // reads still let through; -1: all
  std::atomic<bool> reached_{false};
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_GATED_FILE_SYSTEM_H_
