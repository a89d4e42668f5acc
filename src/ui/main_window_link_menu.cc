// The link list's context menu: the keyboard and menu way to what dragging a
// missing link onto the file list does.
#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QTimer>

#include "ui/main_window.h"

namespace skeinly::ui {
namespace {

// Shift+F10 asks for the context menu everywhere; the Menu key too, though
// on X11 Qt already turns it into a context menu event of its own.
bool AsksForMenu(const QKeyEvent& key) {
  if (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier) {
    return true;
  }
  return key.key() == Qt::Key_Menu &&
         QGuiApplication::platformName() != QLatin1String("xcb");
}

}  // namespace

bool VovAdiz::LinkMenuEventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    auto* request = static_cast<QContextMenuEvent*>(event);
    if (request->reason() == QContextMenuEvent::Mouse) {
      const QPoint at =
          watched == url_list_->viewport()
              ? request->pos()
              : url_list_->viewport()->mapFrom(url_list_, request->pos());
      const QModelIndex row = url_list_->indexAt(at);
      ShowLinkMenu(row.isValid() ? row.row() : -1, request->globalPos());
    } else {
      ShowLinkMenuAtCurrent();
    }
    return true;
  }
  if (event->type() == QEvent::KeyPress && watched == url_list_ &&
      AsksForMenu(*static_cast<QKeyEvent*>(event))) {
    ShowLinkMenuAtCurrent();
    return true;
  }
  return false;
}

void VovAdiz::ShowLinkMenuAtCurrent() {
  const QModelIndex current = url_list_->currentIndex();
  const QRect rect = current.isValid() ? url_list_->visualRect(current)
                                       : QRect(QPoint(0, 0), QSize(1, 1));
  ShowLinkMenu(current.isValid() ? current.row() : -1,
               url_list_->viewport()->mapToGlobal(rect.bottomLeft()));
}

void VovAdiz::ShowLinkMenu(int row, const QPoint& where) {
  QMenu menu(url_list_);
  menu.setObjectName(QStringLiteral("LinkMenu"));
  QAction* create =
      menu.addAction(QStringLiteral("New document from this link\u2026"));
  create->setObjectName(QStringLiteral("NewDocumentFromLink"));
  // Only a missing file can be made; for any other entry the action stays
  // visible and says why it cannot run.
  const bool missing =
      row >= 0 && Links().Status(row) == scan::LinkStatus::NotFound;
  create->setEnabled(missing);
  if (!missing) {
    create->setToolTip(row < 0 ? QStringLiteral("No link selected")
                               : QStringLiteral("The link's file exists or is "
                                                "not a local file"));
  }
  AddRemoteActions(menu);
  menu.setToolTipsVisible(true);
  connect(create, &QAction::triggered, this, [this, row] {
    // As after a drop: the dialog and the editor run once the menu is gone.
    QTimer::singleShot(0, this, [this, row] { CreateDocumentFromLink(row); });
  });
  menu.exec(where);
}

}  // namespace skeinly::ui
