#include "platform/qt/qt_geometry.h"

#include <cmath>

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace skeinly::platform {
namespace {

constexpr double kTwipsPerInch = 1440.0;

double LogicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

QRect PrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect();
}

// A window centred before it was ever shown was measured without the frame
// the window manager adds when it maps the window. By the first paint the
// frame is known: centre the window again by its real outer size, unless
// it was moved meanwhile.
class FrameWatcher : public QObject {
 public:
  static constexpr char kName[] = "skeinly-frame-watcher";

  FrameWatcher(QWidget& window, QPoint placed, QSize measured)
      : QObject(&window),
        window_(&window),
        placed_(placed),
        measured_(measured) {
    setObjectName(QString::fromLatin1(kName));
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Paint) {
      window_->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        if (window_ && window_->pos() == placed_ &&
            window_->frameGeometry().size() != measured_) {
          window_->move(CenteredPosition(PrimaryScreen(),
                                         window_->frameGeometry().size()));
        }
        deleteLater();
      });
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  QPoint placed_;
  QSize measured_;
};

}  // namespace

int TwipsToPixels(double twips) {
  return static_cast<int>(std::lround(twips * LogicalDpi() / kTwipsPerInch));
}

QRect TwipsRect(double x, double y, double width, double height) {
  return QRect(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(width),
               TwipsToPixels(height));
}

QPoint CenteredPosition(const QRect& screen, const QSize& frame) {
  const double left = screen.x() + (screen.width() - frame.width()) / 2.0;
  const double top = screen.y() + (screen.height() - frame.height()) / 2.0;
  // Halves round up on both sides of zero, so moving the screen moves
  // the window by exactly as much.
  return QPoint(static_cast<int>(std::floor(left + 0.5)),
                static_cast<int>(std::floor(top + 0.5)));
}

void CenterOnScreen(QWidget& window) {
  if (QGuiApplication::primaryScreen() == nullptr) return;
  const QSize measured = window.frameGeometry().size();
  window.move(CenteredPosition(PrimaryScreen(), measured));
  // Only the latest placement counts.
  // (Found by name: the class has no meta-object of its own to cast by.)
  delete window.findChild<QObject*>(QString::fromLatin1(FrameWatcher::kName),
                                    Qt::FindDirectChildrenOnly);
  const bool framed = !(window.windowFlags() & Qt::FramelessWindowHint);
  if (!window.isVisible() && framed) {
    new FrameWatcher(window, window.pos(), measured);
  }
}

}  // namespace skeinly::platform
