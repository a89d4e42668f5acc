#include "platform/qt/qt_owned_dialog.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace skeinly::platform {
namespace {

// Brings its dialog back whenever it is minimized.
class Unminimizer : public QObject {
 public:
  explicit Unminimizer(QWidget* dialog) : QObject(dialog) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowStateChange && dialog != nullptr &&
        dialog->isMinimized()) {
      // After the window manager has finished minimizing it.
      QTimer::singleShot(0, this, [target = QPointer<QWidget>(dialog)] {
        if (target == nullptr || !target->isVisible()) return;
        target->showNormal();
        target->raise();
        target->activateWindow();
      });
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void MakeOwnedDialog(QWidget& dialog) {
  Qt::WindowFlags flags = dialog.windowFlags();
  flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  // Only with CustomizeWindowHint do the hints left out reach the window
  // manager as functions and buttons it must not offer.
  flags |= Qt::Dialog | Qt::CustomizeWindowHint;
  dialog.setWindowFlags(flags);
  new Unminimizer(&dialog);
}

int TitleRoom(const QWidget& window) {
  const QString title = window.windowTitle();
  if (title.isEmpty()) return 0;
  QFont bold = window.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Window managers draw titles a little larger than our text, and an icon
  // and up to three buttons beside them (some draw minimize and maximize
  // whatever the hints say), with margins: about eight lines' height in all
  // (openbox's default theme elides a short title with less).
  return metrics.horizontalAdvance(title) * 11 / 10 + 8 * metrics.height();
}

}  // namespace skeinly::platform
