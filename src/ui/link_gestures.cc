/*
 * Filters the events of the link list and the file list to turn a missing link into a new
 * document. A left press arms LinkPress, a far enough move runs the drag, and a drop on the file
 * list reads the row back from the mime data. The context menu is the other route, opened by mouse
 * or keyboard. Both routes end in callbacks_.create, queued through a zero timer, and both use
 * NewDocumentAction to decide whether a row qualifies.
 */
#include "ui/link_gestures.h"

#include <optional>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include "ui/keyboard_menu.h"

namespace skeinly::ui {

NewDocumentActionState NewDocumentAction(const scan::PictureList& links,
                                         int row) {
  // The row is tested first so that Status is not asked about -1.
  if (row >= 0 && links.Status(row) == scan::LinkStatus::NotFound) {
    return {true, {}};
  }
  return {false, row < 0 ? QStringLiteral("No link selected")
                         : QStringLiteral("The link's file exists or is "
                                          "not a local file")};
}

LinkGestures::LinkGestures(QListView& links_view, QListView& file1,
                           const scan::PictureList& links, Callbacks callbacks,
                           QObject* parent)
    : QObject(parent),
      links_view_(links_view),
      file1_(file1),
      links_(links),
      callbacks_(std::move(callbacks)) {
  file1_.setAcceptDrops(true);
  // Mouse and drop events reach a list's viewport, while key presses go to the view itself, so the
  // link list is filtered at both.
  file1_.viewport()->installEventFilter(this);
  links_view_.viewport()->installEventFilter(this);
  links_view_.installEventFilter(this);
}

bool LinkGestures::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == &links_view_ || watched == links_view_.viewport()) &&
      MenuEvent(watched, event)) {
    return true;
  }
  if (watched == links_view_.viewport()) return LinkListEvent(event);
  if (watched == file1_.viewport()) return DropEvent(event);
  return false;
}

bool LinkGestures::LinkListEvent(QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex at = links_view_.indexAt(mouse->position().toPoint());
    // Another button or a press on empty space gives -1, which also disarms whatever an earlier
    // press left.
    const int row =
        mouse->button() == Qt::LeftButton && at.isValid() ? at.row() : -1;
    const bool missing = NewDocumentAction(links_, row).enabled;
    if (press_.Press(row, missing, mouse->position().toPoint())) {
      // The filter runs ahead of the view, so this call comes before the press changes the list's
      // selection.
      callbacks_.picked(row);
    }
    return false;  // the list still selects the entry
  }
  if (event->type() == QEvent::MouseMove) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (const std::optional<int> row = press_.Move(
            mouse->buttons() & Qt::LeftButton, mouse->position().toPoint(),
            QApplication::startDragDistance())) {
      auto* drag = new QDrag(&links_view_);
      // The drag takes ownership of the mime data, which carries the row for DropEvent and the
      // link's text for other targets.
      drag->setMimeData(NewLinkDragData(*row, links_.List(*row)));
      drag->setPixmap(NewDocumentDragIcon());
      // The centre of the 32 by 32 icon sits under the pointer.
      drag->setHotSpot(QPoint(16, 16));
      drag->exec(Qt::CopyAction);
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonRelease) press_.Release();
  return false;
}

bool LinkGestures::DropEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // Other drags, such as a path from the file list, are left to the view's own handling.
      if (!DraggedLink(drag->mimeData())) return false;
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<int> link = DraggedLink(drop->mimeData());
      if (!link) return false;
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // The row is copied because the local is gone when the timer fires; with this object as
      // context, Qt drops the call if the object is destroyed first.
      QTimer::singleShot(0, this,
                         [this, row = *link] { callbacks_.create(row); });
      return true;
    }
    default:
      return false;
  }
}

bool LinkGestures::MenuEvent(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    auto* request = static_cast<QContextMenuEvent*>(event);
    if (request->reason() == QContextMenuEvent::Mouse) {
      // indexAt expects viewport coordinates, so a position relative to the view is mapped first.
      const QPoint at =
          watched == links_view_.viewport()
              ? request->pos()
              : links_view_.viewport()->mapFrom(&links_view_, request->pos());
      const QModelIndex row = links_view_.indexAt(at);
      ShowMenu(row.isValid() ? row.row() : -1, request->globalPos(),
               /*from_keyboard=*/false);
    } else {
      // A request not made by the mouse uses the current row instead of the pointer's position.
      ShowMenuAtCurrent();
    }
    return true;
  }
  if (event->type() == QEvent::KeyPress && watched == &links_view_ &&
      AsksForMenu(*static_cast<QKeyEvent*>(event))) {
    ShowMenuAtCurrent();
    return true;
  }
  return false;
}

void LinkGestures::ShowMenuAtCurrent() {
  const QModelIndex current = links_view_.currentIndex();
  // Without a current row, the one-pixel rectangle puts the menu at the viewport's top left
  // corner.
  const QRect rect = current.isValid() ? links_view_.visualRect(current)
                                       : QRect(QPoint(0, 0), QSize(1, 1));
  ShowMenu(current.isValid() ? current.row() : -1,
           links_view_.viewport()->mapToGlobal(rect.bottomLeft()),
           /*from_keyboard=*/true);
}

void LinkGestures::ShowMenu(int row, const QPoint& where, bool from_keyboard) {
  // The menu can live on the stack because RunMenu blocks until it closes.
  QMenu menu(&links_view_);
  menu.setObjectName(QStringLiteral("LinkMenu"));
  QAction* create =
      menu.addAction(QStringLiteral("New document from this link\u2026"));
  create->setObjectName(QStringLiteral("NewDocumentFromLink"));
  const NewDocumentActionState state = NewDocumentAction(links_, row);
  create->setEnabled(state.enabled);
  if (!state.tip.isEmpty()) create->setToolTip(state.tip);
  // Added after the create action, which therefore stays first and gets the keyboard highlight
  // when enabled; otherwise the next usable action does.
  callbacks_.add_actions(menu);
  menu.setToolTipsVisible(true);
  // The row is captured by value, fixed as it was when the menu opened, even if the current row
  // changes later.
  connect(create, &QAction::triggered, this, [this, row] {
    QTimer::singleShot(0, this, [this, row] { callbacks_.create(row); });
  });
  RunMenu(menu, where, from_keyboard);
}

}  // namespace skeinly::ui
