#ifndef SKEINLY_TESTS_SUPPORT_SITE_CHECK_WAIT_H_
#define SKEINLY_TESTS_SUPPORT_SITE_CHECK_WAIT_H_

#include <QSignalSpy>

#include "ui/site_check_window.h"

namespace skeinly::testing {

// Waits (up to a minute) for the check `window` runs to end; true at once
// when none runs.
inline bool WaitFinished(ui::SiteCheckWindow& window) {
  if (!window.Running()) return true;
  QSignalSpy finished(&window, &ui::SiteCheckWindow::Finished);
  return finished.wait(60000);
}

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_SITE_CHECK_WAIT_H_
