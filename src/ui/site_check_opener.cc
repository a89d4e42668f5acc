/*
 * Leads from the main window's folder list to the site check window. A right click, a menu key or
 * F7 is turned into a folder path by folder_at, and Open hands that path to the one window it
 * creates on first use and reuses afterwards. The event filter runs before the menu's handler and
 * leaves a flag on how the menu was asked for, which the handler takes and resets.
 */
#include "ui/site_check_opener.h"

#include <utility>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QShortcut>

#include "ui/keyboard_menu.h"
#include "ui/window_placement.h"

namespace skeinly::ui {

// "/a.html" gives {"/", "a.html"}, "docs/a.html" gives {"docs", "a.html"}, and "docs/" gives
// {"docs", ""}.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

ReferenceRows FindReference(const scan::ScanResult& scan,
                            const std::string& reference) {
  return {scan.links.RowOf(reference), scan.images.RowOf(reference)};
}

SiteCheckOpener::SiteCheckOpener(
    QWidget& window, QListView& dir1, platform::FileSystem& fs,
    platform::FolderReader& folders, platform::PictureSizes& pictures,
    std::function<std::string(int row)> folder_at,
    SiteCheckWindow::Callbacks callbacks,
    std::function<void(SiteCheckWindow&)> made,
    std::function<void(QMenu&, const std::string& folder)> add_actions)
    : dir1_(dir1),
      parent_(window),
      fs_(fs),
      folders_(folders),
      pictures_(pictures),
      callbacks_(std::move(callbacks)),
      made_(std::move(made)) {
  dir1.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&dir1, &QWidget::customContextMenuRequested, this,
          [this, &dir1, folder_at,
           add_actions = std::move(add_actions)](const QPoint& at) {
            const QModelIndex row = dir1.indexAt(at);
            // Below the rows folder_at(-1) gives the shown folder, which the check item then uses,
            // while add_actions gets an empty path.
            const std::string folder =
                folder_at(row.isValid() ? row.row() : -1);
            QMenu menu(&dir1);
            menu.setObjectName(QStringLiteral("FolderMenu"));
            QAction* check = menu.addAction(
                QStringLiteral("Check this folder and its subfolders\u2026"));
            check->setObjectName(QStringLiteral("CheckSiteAction"));
            check->setShortcut(QKeySequence(Qt::Key_F7));
            connect(check, &QAction::triggered, this,
                    [this, folder] { Open(folder); });
            if (add_actions)
              add_actions(menu, row.isValid() ? folder : std::string());
            // The flag is cleared as it is read, so a later menu does not inherit it.
            RunMenu(menu, dir1.viewport()->mapToGlobal(at),
                    std::exchange(keyboard_menu_, false));
          });
  // Mouse events reach the viewport and key events the list itself, so both are watched.
  dir1.installEventFilter(this);
  dir1.viewport()->installEventFilter(this);
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F7), &window);
  shortcut->setObjectName(QStringLiteral("CheckSiteShortcut"));
  connect(shortcut, &QShortcut::activated, this,
          [this, folder_at] { Open(folder_at(-1)); });
}

SiteCheckOpener::~SiteCheckOpener() = default;

bool SiteCheckOpener::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ContextMenu) {
    keyboard_menu_ = static_cast<QContextMenuEvent*>(event)->reason() !=
                     QContextMenuEvent::Mouse;
  } else if (event->type() == QEvent::KeyPress && watched == &dir1_ &&
             AsksForMenu(*static_cast<QKeyEvent*>(event))) {
    const QModelIndex current = dir1_.currentIndex();
    const QRect rect = current.isValid() ? dir1_.visualRect(current)
                                         : QRect(QPoint(0, 0), QSize(1, 1));
    // The signal is emitted by hand with a point in the viewport's coordinates, as the handler
    // expects. Returning true ends the key press here, so it does not open a second menu.
    keyboard_menu_ = true;
    emit dir1_.customContextMenuRequested(rect.center());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void SiteCheckOpener::Open(const std::string& folder) {
  if (!window_) {
    window_ = std::make_unique<SiteCheckWindow>(fs_, folders_, pictures_,
                                                callbacks_, &parent_);
    // Runs before the first Check, so what it sets on the window, such as a remote checker,
    // already counts for that check. It is called untested and must hold a function.
    made_(*window_);
    window_->show();
    PlaceWindow(*window_, parent_.window());
  }
  window_->show();
  window_->raise();
  window_->Check(folder);
}

}  // namespace skeinly::ui
