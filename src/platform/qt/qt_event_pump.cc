/*
 * Keeps events flowing while the program is busy, either in a single pass or while it polls a
 * condition up to a time limit.
 */
#include "platform/qt/qt_event_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace skeinly::platform {
namespace {

constexpr int kPollMs = 10;

class QtEventPump : public EventPump {
 public:
  void YieldOnce() override {
    // Paints and other posted events first, then what the window system
    // sent meanwhile.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }

  bool WaitUntil(std::function<bool()> done, int timeout_ms) override {
    if (done()) return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool result = false;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      // The condition is tested before the clock, so success on the last poll still counts.
      result = done();
      if (result || clock.elapsed() >= timeout_ms) loop.quit();
    });
    poll.start();
    // Keys and clicks stay queued during the wait and are delivered by a later loop.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
  }
};

}  // namespace

EventPump& RealEventPump() {
  static QtEventPump pump;
  return pump;
}

}  // namespace skeinly::platform
