#ifndef SKEINLY_TESTS_SUPPORT_EVENT_PASS_H_
#define SKEINLY_TESTS_SUPPORT_EVENT_PASS_H_

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace skeinly::testing {

// Delivers everything the event loop of this thread has to do now, without
// waiting for anything to come: posted events, queued calls and zero-time
// timers, and what their delivery posts in turn, until a pass dispatches
// nothing or `max_passes` passes ran (a repeating zero-time timer would keep
// it busy for ever). A check that nothing opened, after it, holds for every
// reaction the code under test had queued, with no fixed delay.
inline void RunPendingEvents(int max_passes = 1000) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (int i = 0; i < max_passes; ++i) {
    QCoreApplication::sendPostedEvents();
    if (!dispatcher->processEvents(QEventLoop::AllEvents)) return;
  }
}

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_EVENT_PASS_H_
