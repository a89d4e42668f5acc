#ifndef SKEINLY_PLATFORM_QT_QT_GEOMETRY_H_
#define SKEINLY_PLATFORM_QT_QT_GEOMETRY_H_

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace skeinly::platform {

// Window layouts are given in twips, 1440 to the inch. These convert them by
// the primary screen's logical resolution (15 twips a pixel at 96 dpi), so
// the windows keep their proportions when the desktop is scaled. Needs a
// QGuiApplication; without a screen 96 dpi is assumed.
int TwipsToPixels(double twips);
QRect TwipsRect(double x, double y, double width, double height);

// The top-left corner that puts a window of outer size `frame` in the middle
// of `screen`: (screen - frame) / 2 on each axis, divided as floating-point
// and rounded once at the end (halves up). A window larger than the screen gets
// a negative position.
QPoint CenteredPosition(const QRect& screen, const QSize& frame);

// Moves `window` (a top-level widget) to the middle of the primary screen by
// its outer size, frame and title bar included; its size is not changed.
// A window that was never shown has no frame yet (the window manager adds
// it when the window first appears): it is centred by its inner size now
// and once more by its outer size at its first paint, unless it was moved
// in between.
void CenterOnScreen(QWidget& window);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_QT_QT_GEOMETRY_H_
