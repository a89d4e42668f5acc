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

// Sends drag-enter, drag-move and drop events carrying `mime` to the middle
// of `target`; true when the target accepted both the enter and the drop.
inline bool DropOn(QWidget* target, const QMimeData& mime) {
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return enter.isAccepted() && drop.isAccepted();
}

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_DROP_EVENTS_H_
