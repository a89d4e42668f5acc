#ifndef SKEINLY_UI_WINDOW_PLACEMENT_H_
#define SKEINLY_UI_WINDOW_PLACEMENT_H_

#include <QRect>
#include <QSize>

class QWidget;

namespace skeinly::ui {

// Where a window of size `wanted` opens: centred on `over` (the window it
// belongs to; an empty rectangle: the screen) and shrunk and moved so that
// it lies wholly inside `available`, the screen's usable area.
QRect PlacedWindow(QSize wanted, const QRect& over, const QRect& available);

// Gives `window` that place on the screen of `over` (or its own screen),
// by its present size with its frame and `over`'s frame. Called once the
// window is shown, so that its frame counts.
void PlaceWindow(QWidget& window, const QWidget* over);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_WINDOW_PLACEMENT_H_
