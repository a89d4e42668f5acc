/*
 * Compares the current entry before and after a key press and signals only a real move.
 */
#include "ui/file1_view.h"

#include <QKeyEvent>

namespace skeinly::ui {

void File1View::keyPressEvent(QKeyEvent* event) {
  // A persistent index follows its row if handling the key changes the model.
  const QPersistentModelIndex before = currentIndex();
  QListView::keyPressEvent(event);
  const QModelIndex after = currentIndex();
  if (after.isValid() && after != before) emit CurrentMovedByKey(after);
}

}  // namespace skeinly::ui
