#ifndef SKEINLY_UI_LINK_GESTURES_H_
#define SKEINLY_UI_LINK_GESTURES_H_

#include <functional>

#include <QObject>
#include <QPoint>
#include <QString>

#include "scan/picture_list.h"
#include "ui/link_drag.h"

class QListView;
class QMenu;

namespace skeinly::ui {

// The link menu's "New document from this link..." for link `row` (-1:
// none): only a missing file can be made; for any other entry the action
// stays visible and says why it cannot run.
struct NewDocumentActionState {
  bool enabled = false;
  QString tip;  // empty when enabled
};
NewDocumentActionState NewDocumentAction(const scan::PictureList& links,
                                         int row);

// The two ways from a missing link to a new document: dragging it from the
// link list onto the file list, and the link list's context menu (mouse,
// Menu key, Shift+F10).
class LinkGestures : public QObject {
 public:
  struct Callbacks {
    // A missing link was pressed (it may be dragged next).
    std::function<void(int row)> picked;
    // Link `row` is to become a document; called once the drag or the menu
    // has ended, never inside their own event loops.
    std::function<void(int row)> create;
    // Adds the menu's further actions.
    std::function<void(QMenu& menu)> add_actions;
  };
  // `links` is what `links_view` shows; both views and `links` must outlive
  // this object.
  LinkGestures(QListView& links_view, QListView& file1,
               const scan::PictureList& links, Callbacks callbacks,
               QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool LinkListEvent(QEvent* event);
  bool DropEvent(QEvent* event);
  bool MenuEvent(QObject* watched, QEvent* event);
  void ShowMenuAtCurrent();
  // Shows the menu for link `row` (-1: none) at the global point `where`.
  void ShowMenu(int row, const QPoint& where, bool from_keyboard);

  QListView& links_view_;
  QListView& file1_;
  const scan::PictureList& links_;
  Callbacks callbacks_;
  LinkPress press_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_LINK_GESTURES_H_
