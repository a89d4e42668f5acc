#ifndef SKEINLY_TESTS_SUPPORT_MODAL_WINDOW_H_
#define SKEINLY_TESTS_SUPPORT_MODAL_WINDOW_H_

#include <functional>

#include <QApplication>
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

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_MODAL_WINDOW_H_
