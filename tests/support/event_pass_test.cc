#include "support/event_pass.h"

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace skeinly::testing {
namespace {

// The helper is what the window tests' "nothing opened" checks stand on: it
// must reach the end of a chain of queued reactions, a window shown at its
// end included, and must end while a timer keeps posting work.
TEST(RunPendingEventsTest, RunsAChainOfQueuedCallsToItsEnd) {
  QDialog dialog;
  int steps = 0;
  std::function<void()> step = [&] {
    if (++steps < 50) {
      QTimer::singleShot(0, step);
    } else {
      dialog.open();
    }
  };
  QMetaObject::invokeMethod(qApp, step, Qt::QueuedConnection);
  RunPendingEvents();
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
  dialog.close();
}

TEST(RunPendingEventsTest, EndsWhileATimerKeepsFiring) {
  int fired = 0;
  QTimer busy;
  QObject::connect(&busy, &QTimer::timeout, [&] { ++fired; });
  busy.start(0);
  RunPendingEvents(20);
  busy.stop();
  EXPECT_GT(fired, 0);
}

}  // namespace
}  // namespace skeinly::testing
