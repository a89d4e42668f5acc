/*
 * Turns key presses in the list into signals. Return and Enter choose the current entry without
 * reaching the base class; other keys go there first, and the current entry before and after shows
 * whether one moved it.
 */
#include "ui/file1_view.h"

#include <QKeyEvent>

namespace skeinly::ui {

void File1View::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
      currentIndex().isValid()) {
    // Chosen as a click would: the entry alone is selected.
    selectionModel()->select(currentIndex(),
                             QItemSelectionModel::ClearAndSelect);
    event->accept();
    emit CurrentChosenByKey(currentIndex());
    return;
  }
  // A persistent index follows its row if rows are inserted or removed while the key is handled.
  const QPersistentModelIndex before = currentIndex();
  QListView::keyPressEvent(event);
  const QModelIndex after = currentIndex();
  if (after.isValid() && after != before) {
    emit CurrentMovedByKey(after);
  } else if (key == Qt::Key_Space && after.isValid() &&
             event->modifiers() == Qt::NoModifier) {
    emit CurrentChosenByKey(after);
  }
}

}  // namespace skeinly::ui
