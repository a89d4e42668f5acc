/*
 * Runs a check on a worker thread and brings its results back to the thread that owns the runner.
 * Start launches the worker, whose observer queues a call for each verdict; when the check
 * returns, one more queued call clears `running_`, joins the thread and reports the end.
 * `running_` is a plain bool and belongs to the owning thread, while `cancel_` is atomic because
 * both threads use it.
 */
#include "ui/remote_check_runner.h"

#include <QMetaObject>

namespace skeinly::ui {
namespace {

// Hands each verdict to the runner's thread; calls posted after the runner
// is gone are dropped by Qt with the runner.
class PostingObserver : public platform::RemoteCheckObserver {
 public:
  PostingObserver(
      QObject* receiver,
      std::function<void(const std::string&, const platform::RemoteResult&,
                         const platform::RemoteProgress&)>
          checked)
      : receiver_(receiver), checked_(std::move(checked)) {}

  void Checked(std::string_view url, const platform::RemoteResult& result,
               const platform::RemoteProgress& progress) override {
    if (!checked_) return;
    // The lambda runs later, when the characters behind the `url` view may be gone, so it carries
    // its own copies.
    QMetaObject::invokeMethod(
        receiver_,
        [checked = checked_, url = std::string(url), result, progress] {
          checked(url, result, progress);
        },
        Qt::QueuedConnection);
  }

 private:
  QObject* receiver_;
  std::function<void(const std::string&, const platform::RemoteResult&,
                     const platform::RemoteProgress&)>
      checked_;
};

}  // namespace

RemoteCheckRunner::RemoteCheckRunner(platform::RemoteChecker& checker,
                                     Callbacks callbacks, QObject* parent)
    : QObject(parent), checker_(checker), callbacks_(std::move(callbacks)) {}

RemoteCheckRunner::~RemoteCheckRunner() {
  // The flag must be set before the join, or the destructor would wait for the whole check.
  cancel_ = true;
  Join();
}

void RemoteCheckRunner::Join() {
  if (worker_.joinable()) worker_.join();
}

bool RemoteCheckRunner::Start(std::vector<std::string> urls,
                              platform::RemoteLimits limits) {
  if (running_) return false;
  Join();  // the last check's thread has ended or is about to
  running_ = true;
  cancel_ = false;
  worker_ =
      std::thread([this, urls = std::move(urls), limits = std::move(limits)] {
        PostingObserver observer(this, callbacks_.checked);
        checker_.Check(urls, limits, &observer, cancel_);
        const bool cancelled = cancel_.load();
        QMetaObject::invokeMethod(
            this,
            [this, cancelled] {
              // Cleared and joined before the callback, so `finished` may itself call Start.
              running_ = false;
              Join();
              if (callbacks_.finished) callbacks_.finished(cancelled);
            },
            Qt::QueuedConnection);
      });
  return true;
}

}  // namespace skeinly::ui
