#ifndef SKEINLY_UI_REMOTE_CHECK_RUNNER_H_
#define SKEINLY_UI_REMOTE_CHECK_RUNNER_H_

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "platform/remote_check.h"

namespace skeinly::ui {

// Runs one remote check at a time on a worker thread and reports on the
// thread that owns the runner (the user-interface thread): each verdict as
// it comes, then the end. Destroying the runner cancels a running check and
// waits for its thread (a cancel takes effect within 200 ms).
class RemoteCheckRunner : public QObject {
 public:
  struct Callbacks {
    // A verdict on `url` (without fragment), with the progress so far.
    std::function<void(const std::string& url,
                       const platform::RemoteResult& result,
                       const platform::RemoteProgress& progress)>
        checked;
    // The check ended; `cancelled` when Cancel stopped it first.
    std::function<void(bool cancelled)> finished;
  };

  RemoteCheckRunner(platform::RemoteChecker& checker, Callbacks callbacks,
                    QObject* parent = nullptr);
  ~RemoteCheckRunner() override;

  RemoteCheckRunner(const RemoteCheckRunner&) = delete;
  RemoteCheckRunner& operator=(const RemoteCheckRunner&) = delete;

  bool Running() const { return running_; }

  // Starts checking `urls`; false (and nothing starts) while a check runs.
  bool Start(std::vector<std::string> urls, platform::RemoteLimits limits);

  // Asks the running check to stop; its `finished` comes soon after.
  void Cancel() { cancel_ = true; }

 private:
  void Join();

  platform::RemoteChecker& checker_;
  Callbacks callbacks_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  std::thread worker_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_REMOTE_CHECK_RUNNER_H_
