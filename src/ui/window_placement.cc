/*
 * Works out a window's opening rectangle as plain geometry, then applies it to a widget: the outer
 * size with frame is placed, and the frame taken off again because resize() counts without it.
 */
#include "ui/window_placement.h"

#include <algorithm>

#include <QScreen>
#include <QWidget>

namespace skeinly::ui {

QRect PlacedWindow(QSize wanted, const QRect& over, const QRect& available) {
  const QSize size = wanted.boundedTo(available.size());
  const QPoint centre = over.isEmpty() ? available.center() : over.center();
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(centre);
  // QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 99, a window 40 wide
  // starts at 60 at most. Bounding the size first keeps clamp's upper limit from falling below its
  // lower one.
  placed.moveLeft(std::clamp(placed.left(), available.left(),
                             available.right() - size.width() + 1));
  placed.moveTop(std::clamp(placed.top(), available.top(),
                            available.bottom() - size.height() + 1));
  return placed;
}

void PlaceWindow(QWidget& window, const QWidget* over) {
  const QScreen* screen = over != nullptr ? over->screen() : window.screen();
  if (screen == nullptr) return;
  // The frame is known once the window is shown: it is placed with it.
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  const QRect placed = PlacedWindow(
      window.size() + frame,
      over != nullptr && over->isVisible() ? over->frameGeometry() : QRect(),
      screen->availableGeometry());
  window.resize(placed.size() - frame);
  window.move(placed.topLeft());
}

}  // namespace skeinly::ui
