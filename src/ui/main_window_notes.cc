// Brief notes at an action's button telling why the action did nothing.
#include <QPushButton>
#include <QToolTip>

#include "ui/main_window.h"

namespace skeinly::ui {

void VovAdiz::SayWhy(int button, const std::string& reason) {
  if (reason.empty() || button < 0 ||
      button >= static_cast<int>(option_buttons_.size())) {
    return;
  }
  // A tool tip, not a message box: the note needs no answer and goes with
  // the next key or click.
  QPushButton* at = option_buttons_[button];
  QToolTip::showText(at->mapToGlobal(QPoint(at->width() / 2, at->height())),
                     QString::fromStdString(reason), at);
}

}  // namespace skeinly::ui
