// Brief notes at an action's button telling why the action did nothing.
#include <QPushButton>
#include <QToolTip>

#include "ui/main_window.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {

void VovAdiz::SayWhy(ActionButton button, const std::string& reason) {
  if (reason.empty()) return;
  // A tool tip, not a message box: the note needs no answer and goes with
  // the next key or click.
  QPushButton* at = Button(button);
  QToolTip::showText(at->mapToGlobal(QPoint(at->width() / 2, at->height())),
                     TextFromBytes(reason), at);
}

}  // namespace skeinly::ui
