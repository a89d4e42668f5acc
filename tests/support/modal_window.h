#ifndef SKEINLY_TESTS_SUPPORT_MODAL_WINDOW_H_
#define SKEINLY_TESTS_SUPPORT_MODAL_WINDOW_H_

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace skeinly::testing {

// Runs `open`, which should open a modal window at once or from a posted
// event, then `handle` on that window while it is shown, and closes it
// unless `handle` did. Returns whether one opened within 5 s.
inline bool WithModalWindow(const std::function<void()>& open,
                            const std::function<void(QWidget*)>& handle) {
  bool seen = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer.stop();
    seen = true;
    handle(modal);
    if (QApplication::activeModalWidget() == modal) modal->close();
  });
  timer.start(5);
  open();
  (void)QTest::qWaitFor(
      [&] { return seen && !QApplication::activeModalWidget(); }, 5000);
  return seen;
}

// Runs `open`, then each handler of `steps` on the modal window of its object
// name, in order, as each comes up (modal windows of other names are left to
// themselves), closing each unless its handler did. Returns whether every
// step's window came up within `timeout_ms`.
inline bool WithModalWindows(
    const std::function<void()>& open,
    const std::vector<std::pair<QString, std::function<void(QWidget*)>>>& steps,
    int timeout_ms = 10000) {
  std::size_t next = 0;
  QPointer<QWidget> last;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == last || next >= steps.size() ||
        modal->objectName() != steps[next].first || !modal->isVisible()) {
      return;
    }
    last = modal;
    steps[next++].second(modal);
    if (QApplication::activeModalWidget() == modal) modal->close();
  });
  timer.start(5);
  open();
  (void)QTest::qWaitFor(
      [&] {
        return next == steps.size() &&
               (last.isNull() || QApplication::activeModalWidget() != last);
      },
      timeout_ms);
  return next == steps.size();
}

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_MODAL_WINDOW_H_
