#ifndef SKEINLY_UI_LIST_VIEW_ROWS_H_
#define SKEINLY_UI_LIST_VIEW_ROWS_H_

#include <initializer_list>
#include <utility>
#include <vector>

#include "ui/row_carry.h"

class QListView;

namespace skeinly::ui {

// The selected rows and the current row of a view.
ListRows RowsOf(const QListView& view);
// Makes `rows` the view's selection and current row.
void Reselect(QListView& view, const ListRows& rows);
// Selects `row` and makes it current (nothing for -1).
void SelectRow(QListView& view, int row);

// Keeps the views' scroll positions over a refill: they are taken when made
// and put back when it goes out of scope.
class KeepScroll {
 public:
  explicit KeepScroll(std::initializer_list<QListView*> views);
  ~KeepScroll();
  KeepScroll(const KeepScroll&) = delete;
  KeepScroll& operator=(const KeepScroll&) = delete;

 private:
  std::vector<std::pair<QListView*, int>> tops_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_LIST_VIEW_ROWS_H_
