#ifndef SKEINLY_TESTS_SUPPORT_POPUP_MENU_H_
#define SKEINLY_TESTS_SUPPORT_POPUP_MENU_H_

#include <functional>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace skeinly::testing {

// Runs `open`, which should pop up a menu, then `handle` on that menu while
// it is shown, and closes it (a menu an action of `handle` already closed
// stays closed). Returns whether a menu popped up within 5 s.
inline bool WithPopupMenu(const std::function<void()>& open,
                          const std::function<void(QMenu*)>& handle) {
  bool seen = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    timer.stop();
    seen = true;
    handle(menu);
    menu->close();
  });
  timer.start(5);
  open();
  (void)QTest::qWaitFor([&] { return seen; }, 5000);
  return seen;
}

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_POPUP_MENU_H_
