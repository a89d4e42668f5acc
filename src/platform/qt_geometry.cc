/*
 * Converts twip lengths to pixels and centres windows, asking for the primary screen anew on each
 * call.
 */
#include "platform/qt_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace skeinly::platform {
namespace {

constexpr double kTwipsPerInch = 1440.0;

double LogicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

}  // namespace

int TwipsToPixels(double twips) {
  // At 96 dpi, 100 twips give 100 * 96 / 1440 = 6.67, rounded to 7.
  return static_cast<int>(std::lround(twips * LogicalDpi() / kTwipsPerInch));
}

QRect TwipsRect(double x, double y, double width, double height) {
  // Each value is rounded by itself, so at 96 dpi x = 8 and width = 8 give 1 and 1, though 16
  // twips also make 1.
  return QRect(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(width),
               TwipsToPixels(height));
}

QPoint CenteredPosition(const QRect& screen, const QSize& frame) {
  // Dividing by 2.0 keeps the half: (101 - 50) / 2.0 = 25.5, which becomes 26 below.
  const double left = screen.x() + (screen.width() - frame.width()) / 2.0;
  const double top = screen.y() + (screen.height() - frame.height()) / 2.0;
  // Halves round up on both sides of zero, so moving the screen moves
  // the window by exactly as much.
  return QPoint(static_cast<int>(std::floor(left + 0.5)),
                static_cast<int>(std::floor(top + 0.5)));
}

void CenterOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  window.move(
      CenteredPosition(screen->geometry(), window.frameGeometry().size()));
}

}  // namespace skeinly::platform
