/*
 * Reads and restores a list view's selection, current row and scroll position by number, so they
 * can be carried over a refill of its model.
 */
#include "ui/list_view_rows.h"

#include <algorithm>

#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>

namespace skeinly::ui {

ListRows RowsOf(const QListView& view) {
  ListRows rows;
  for (const QModelIndex& index : view.selectionModel()->selectedRows()) {
    rows.selected.push_back(index.row());
  }
  // Qt gives the selected rows in no promised order.
  std::sort(rows.selected.begin(), rows.selected.end());
  const QModelIndex current = view.currentIndex();
  rows.current = current.isValid() ? current.row() : -1;
  return rows;
}

void Reselect(QListView& view, const ListRows& rows) {
  QItemSelectionModel& selection = *view.selectionModel();
  const QAbstractItemModel& model = *view.model();
  if (rows.current >= 0) {
    // NoUpdate moves the current entry without touching the selection, which is set below as a
    // whole.
    selection.setCurrentIndex(model.index(rows.current, 0),
                              QItemSelectionModel::NoUpdate);
  }
  QItemSelection selected;
  for (int row : rows.selected) {
    selected.select(model.index(row, 0), model.index(row, 0));
  }
  // Applied in one step, so the rows replace the old selection together; an empty list clears it.
  selection.select(selected, QItemSelectionModel::ClearAndSelect);
}

void SelectRow(QListView& view, int row) {
  if (row < 0 || view.model() == nullptr) return;
  const QModelIndex index = view.model()->index(row, 0);
  view.setCurrentIndex(index);
  view.scrollTo(index);
}

KeepScroll::KeepScroll(std::initializer_list<QListView*> views) {
  for (QListView* view : views) {
    tops_.emplace_back(view, view->verticalScrollBar()->value());
  }
}

// The views must still exist here. A scroll bar limits the value to its range: a saved 40 becomes
// 25 when the refilled list ends there.
KeepScroll::~KeepScroll() {
  for (const auto& [view, top] : tops_)
    view->verticalScrollBar()->setValue(top);
}

}  // namespace skeinly::ui
