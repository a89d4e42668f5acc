// The main window's lists follow the disk: files made, removed or renamed
// by anyone (our new documents, the editor, other programs) show within a
// moment, and the link and image statuses are judged again.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileSystemWatcher>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QListView>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include "platform/file_system.h"
#include "scan/path_rules.h"
#include "scan/status_recheck.h"
#include "ui/file1_view.h"
#include "ui/main_window.h"
#include "ui/navigation.h"
#include "ui/row_carry.h"

namespace skeinly::ui {

struct VovAdiz::WatchState {
  QFileSystemWatcher watcher;
  // Changes come in bursts (an editor's save is several events); they are
  // handled together once the burst has settled.
  QTimer settle;
  bool folder_changed = false;

  // What the last scan was judged against, so a rescan or a recheck uses the
  // same rules even after the folder list has moved on.
  std::string scan_folder;
  std::string scan_entry;
  std::vector<std::string> scan_files;
  std::optional<platform::FileStamp> document_stamp;

  // A path that should be watched and is not (gone, or the system's watch
  // limit reached): the window then reads the disk again when activated.
  bool incomplete = false;
};

namespace {

constexpr int kSettleMilliseconds = 150;

QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Rows of a view's selection and its current row.
ListRows RowsOf(const QListView& view) {
  ListRows rows;
  for (const QModelIndex& index : view.selectionModel()->selectedRows()) {
    rows.selected.push_back(index.row());
  }
  std::sort(rows.selected.begin(), rows.selected.end());
  const QModelIndex current = view.currentIndex();
  rows.current = current.isValid() ? current.row() : -1;
  return rows;
}

void Reselect(QListView& view, const ListRows& rows) {
  QItemSelectionModel& selection = *view.selectionModel();
  const QAbstractItemModel& model = *view.model();
  if (rows.current >= 0) {
    selection.setCurrentIndex(model.index(rows.current, 0),
                              QItemSelectionModel::NoUpdate);
  }
  QItemSelection selected;
  for (int row : rows.selected) {
    selected.select(model.index(row, 0), model.index(row, 0));
  }
  selection.select(selected, QItemSelectionModel::ClearAndSelect);
}

// The row of the entry whose text is `text`, -1 when there is none.
int RowOfText(const scan::PictureList& list,
              const std::optional<std::string>& text) {
  if (!text) return -1;
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == *text) return i;
  }
  return -1;
}

std::optional<std::string> SelectedText(const scan::PictureList& list) {
  const int i = list.ListIndex();
  if (i < 0 || i >= list.ListCount()) return std::nullopt;
  return list.List(i);
}

}  // namespace

void VovAdiz::SetUpWatch() {
  watch_ = std::make_shared<WatchState>();
  watch_->settle.setSingleShot(true);
  watch_->settle.setInterval(kSettleMilliseconds);
  connect(&watch_->settle, &QTimer::timeout, this, [this] {
    const bool folder_changed = watch_->folder_changed;
    watch_->folder_changed = false;
    FollowDisk(folder_changed, /*force_rescan=*/false);
  });
  connect(&watch_->watcher, &QFileSystemWatcher::directoryChanged, this,
          &VovAdiz::PathChanged);
  connect(&watch_->watcher, &QFileSystemWatcher::fileChanged, this,
          &VovAdiz::PathChanged);
  auto* refresh = new QShortcut(QKeySequence::Refresh, this);
  refresh->setObjectName(QStringLiteral("RereadAll"));
  connect(refresh, &QShortcut::activated, this, &VovAdiz::RereadAll);
}

void VovAdiz::PathChanged(const QString& path) {
  if (path == PathText(FolderPath())) watch_->folder_changed = true;
  watch_->settle.start();
}

void VovAdiz::NoteScanned() {
  WatchState& watch = *watch_;
  watch.scan_folder = FolderPath();
  watch.scan_entry = File1CurrentName();
  watch.scan_files = File1Names();
  watch.document_stamp = Fs().Stamp(scan_.document_path);
  WatchShown();
}

void VovAdiz::WatchShown() {
  if (!watch_ || !navigation_) return;
  // The shown folder, the document and its folder (editors save by writing
  // a new file and renaming it over the old one), and every folder an entry
  // of the lists points into.
  std::set<std::string> folders = {FolderPath()};
  std::set<std::string> files;
  if (!scan_.document_path.empty()) {
    files.insert(scan_.document_path);
    folders.insert(ParentFolder(scan_.document_path));
    for (const scan::PictureList* list : {&scan_.links, &scan_.images}) {
      for (const scan::PictureList::Entry& entry : list->Entries()) {
        if (entry.resolved_path.empty()) continue;
        folders.insert(ParentFolder(entry.resolved_path));
      }
    }
  }
  folders.erase(std::string());

  QStringList wanted;
  for (const auto* paths : {&folders, &files}) {
    for (const std::string& path : *paths) wanted.push_back(PathText(path));
  }
  QFileSystemWatcher& watcher = watch_->watcher;
  QStringList stale;
  for (const QStringList& watched : {watcher.directories(), watcher.files()}) {
    for (const QString& path : watched) {
      if (!wanted.contains(path)) stale.push_back(path);
    }
  }
  if (!stale.isEmpty()) watcher.removePaths(stale);
  QStringList missing;
  for (const QString& path : wanted) {
    if (!watcher.directories().contains(path) &&
        !watcher.files().contains(path)) {
      missing.push_back(path);
    }
  }
  // A folder an entry names that does not exist yet cannot be watched; its
  // making shows in the watched folder above it only when that is one of
  // ours, so the window looks again when it is activated.
  const QStringList failed =
      missing.isEmpty() ? QStringList() : watcher.addPaths(missing);
  watch_->incomplete = !failed.isEmpty();
}

void VovAdiz::FollowDisk(bool folder_changed, bool force_rescan) {
  if (folder_changed) RereadLists();
  if (!scan_.document_path.empty()) {
    WatchState& watch = *watch_;
    const std::optional<platform::FileStamp> stamp =
        Fs().Stamp(scan_.document_path);
    // A document that is gone keeps its lists (an editor may be between
    // removing and writing it); their statuses still follow the disk.
    if (stamp && (force_rescan || stamp != watch.document_stamp)) {
      RescanDocument();
    } else {
      if (watch.scan_folder == FolderPath()) watch.scan_files = File1Names();
      if (scan::RecheckStatuses(scan_, watch.scan_folder, watch.scan_files,
                                Fs())) {
        const int links_top = url_list_->verticalScrollBar()->value();
        const int images_top = pix_list_->verticalScrollBar()->value();
        RefreshLists();
        url_list_->verticalScrollBar()->setValue(links_top);
        pix_list_->verticalScrollBar()->setValue(images_top);
      }
    }
  }
  WatchShown();
}

void VovAdiz::RereadLists() {
  const std::vector<std::string> before = File1Names();
  const ListRows rows = RowsOf(*file1_);
  const int files_top = file1_->verticalScrollBar()->value();
  const int folders_top = dir1_->verticalScrollBar()->value();
  const std::string folder = FolderPath();
  navigation_->OpenFolder(folder);
  ShowFolderChain();
  ShowFiles();
  Reselect(*file1_, CarryRows(before, rows, File1Names()));
  file1_->verticalScrollBar()->setValue(files_top);
  dir1_->verticalScrollBar()->setValue(folders_top);
  WatchShown();
}

void VovAdiz::RescanDocument() {
  WatchState& watch = *watch_;
  if (watch.scan_folder == FolderPath()) watch.scan_files = File1Names();
  const std::optional<std::string> link = SelectedText(scan_.links);
  const std::optional<std::string> image = SelectedText(scan_.images);
  const int links_top = url_list_->verticalScrollBar()->value();
  const int images_top = pix_list_->verticalScrollBar()->value();
  scan::ScanResult result = scan::ScanDocument(
      watch.scan_folder, watch.scan_files, watch.scan_entry, editor1_, Fs());
  if (!result.loaded) return;  // unreadable for now: keep what is shown
  scan_ = std::move(result);
  scan_.links.SetListIndex(RowOfText(scan_.links, link));
  scan_.images.SetListIndex(RowOfText(scan_.images, image));
  watch.document_stamp = Fs().Stamp(scan_.document_path);
  RefreshLists();
  url_list_->verticalScrollBar()->setValue(links_top);
  pix_list_->verticalScrollBar()->setValue(images_top);
}

void VovAdiz::RereadAll() {
  RereadDrives();
  RereadLists();
  FollowDisk(/*folder_changed=*/false, /*force_rescan=*/true);
}

void VovAdiz::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Where a watch could not be set, coming back to the window is the moment
  // the user expects it to show the disk as it is.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && watch_ &&
      watch_->incomplete) {
    RereadLists();
    FollowDisk(/*folder_changed=*/false, /*force_rescan=*/false);
  }
}

}  // namespace skeinly::ui
