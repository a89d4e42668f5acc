// The whole-site check from the main window: the folder list's context menu
// and F7 open the "Site check" window for a folder; a finding double-clicked
// there is shown here, its reference selected in its list.
#include <algorithm>

#include <QAction>
#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QShortcut>

#include "platform/folder_reader.h"
#include "ui/file1_view.h"
#include "ui/main_window.h"
#include "ui/navigation.h"
#include "ui/site_check_window.h"

namespace skeinly::ui {

namespace {

// Splits at the last slash into folder and name: "/a/b.html" gives "/a" and "b.html", "/b.html"
// gives "/" and "b.html". A bare "b.html" gets the folder ".".
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

void SelectRow(QListView& view, int row) {
  if (row < 0 || view.model() == nullptr) return;
  const QModelIndex index = view.model()->index(row, 0);
  view.setCurrentIndex(index);
  view.scrollTo(index);
}

}  // namespace

// Two ways to the same check: the menu takes the folder under the pointer, the F7 shortcut the
// folder shown.
void VovAdiz::SetUpSiteCheck() {
  dir1_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dir1_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            const QModelIndex row = dir1_->indexAt(at);
            // A click below the last row means the shown folder. Rows of the view are used as
            // indexes into FolderList(), so the two must stay in the same order.
            std::string folder = FolderPath();
            if (row.isValid())
              folder = navigation_->FolderList()[row.row()].path;
            QMenu menu(dir1_);
            menu.setObjectName(QStringLiteral("FolderMenu"));
            QAction* check = menu.addAction(
                QStringLiteral("Check this folder and its subfolders\u2026"));
            check->setObjectName(QStringLiteral("CheckSiteAction"));
            // Puts the key beside the entry. This action is gone when the menu closes, so the
            // QShortcut made below is what answers F7 the rest of the time.
            check->setShortcut(QKeySequence(Qt::Key_F7));
            // `folder` is captured by value, so the action does not depend on the handler's local
            // variable.
            connect(check, &QAction::triggered, this,
                    [this, folder] { OpenSiteCheck(folder); });
            menu.exec(dir1_->viewport()->mapToGlobal(at));
          });
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F7), this);
  shortcut->setObjectName(QStringLiteral("CheckSiteShortcut"));
  connect(shortcut, &QShortcut::activated, this,
          [this] { OpenSiteCheck(FolderPath()); });
}

SiteCheckWindow* VovAdiz::SiteCheckWindowShown() const {
  return site_check_.get();
}

// The site window is made at the first call and reused afterwards, so its callbacks and remote
// checker are set just once. Each later call only brings it forward and starts a check of the
// given folder.
void VovAdiz::OpenSiteCheck(const std::string& folder) {
  if (!site_check_) {
    SiteCheckWindow::Callbacks callbacks;
    callbacks.show = [this](const std::string& document,
                            const std::string& reference) {
      ShowDocumentReference(document, reference);
    };
    callbacks.edit = [this](const std::string& document) {
      const auto [folder_path, name] = SplitPath(document);
      (void)Programs().OpenInHtmlEditor(services_.settings, folder_path,
                                        {name});
    };
    site_check_ = std::make_unique<SiteCheckWindow>(
        services_.site_fs, services_.site_folders, std::move(callbacks), this);
    OfferRemoteChecks(*site_check_);
  }
  site_check_->show();
  site_check_->raise();
  site_check_->Check(folder);
}

// Each step needs the one before: opening the folder fills the file list, selecting the row makes
// the document current, and scanning it fills the link and image lists that are then searched.
void VovAdiz::ShowDocumentReference(const std::string& document,
                                    const std::string& reference) {
  const auto [folder, name] = SplitPath(document);
  OpenFolder(folder);
  const std::vector<std::string>& names = File1Names();
  const auto found = std::find(names.begin(), names.end(), name);
  // The name may be missing, for instance when the file is gone or the file pattern leaves it out.
  // The folder stays open then, but nothing is scanned and the window is not raised.
  if (found == names.end()) return;
  SelectRow(*file1_, static_cast<int>(found - names.begin()));
  ScanCurrentFile();
  // Compares the text exactly and stops at the first match, so of several equal references the
  // topmost is selected.
  for (int i = 0; i < Links().ListCount(); ++i) {
    if (Links().List(i) == reference) {
      SelectRow(*url_list_, i);
      url_list_->setFocus();
      break;
    }
  }
  // Images are searched only while no link is selected, so a reference found in both lists is
  // shown among the links.
  if (SelectedLinkIndex() < 0) {
    for (int i = 0; i < Images().ListCount(); ++i) {
      if (Images().List(i) == reference) {
        SelectRow(*pix_list_, i);
        pix_list_->setFocus();
        break;
      }
    }
  }
  window()->raise();
  window()->activateWindow();
}

}  // namespace skeinly::ui
