#ifndef SKEINLY_UI_FILE1_VIEW_H_
#define SKEINLY_UI_FILE1_VIEW_H_

#include <QListView>

namespace skeinly::ui {

// The file list's view. Tells apart a current entry the user moved to with
// the keyboard (which scans that document, as a click does) from one the view
// sets by itself, e.g. on getting the focus (which must not). Return, Enter
// and Space choose the current entry: it is scanned even where no move is
// possible (a folder's only document).
class File1View : public QListView {
  Q_OBJECT

 public:
  using QListView::QListView;

 signals:
  void CurrentMovedByKey(const QModelIndex& current);
  void CurrentChosenByKey(const QModelIndex& current);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_FILE1_VIEW_H_
