// Drag and drop for tests: a real QDrag follows the real pointer and cannot be
// driven offscreen or on a virtual display, but the events it would deliver
// to the target can be sent.
#ifndef SKEINLY_TESTS_SUPPORT_DROP_EVENTS_H_
#define SKEINLY_TESTS_SUPPORT_DROP_EVENTS_H_

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace skeinly::fakes {

// Sends drag-enter, drag-move and drop events carrying `mime` to the point
// `at` of `target` (offering `actions`); true when the target accepted the
// enter, the move and the drop.
inline bool DropAt(QWidget* target, const QMimeData& mime, const QPoint& at,
                   Qt::DropActions actions = Qt::CopyAction) {
  QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return enter.isAccepted() && move.isAccepted() && drop.isAccepted();
}

// DropAt the middle of `target`.
inline bool DropOn(QWidget* target, const QMimeData& mime) {
  return DropAt(target, mime, target->rect().center());
}

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_DROP_EVENTS_H_
