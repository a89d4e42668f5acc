/*
 * Turns changes on disk into calls that bring the lists up to date. PathsToWatch collects the
 * paths that matter to a scan, and FolderWatch::Watch makes the watcher's set match them. Each
 * reported change then restarts one timer, whose timeout makes a single settled call.
 * FollowDocument chooses between a full rescan and a recheck of statuses by comparing the
 * document's stamp with the one kept in ScanOrigin.
 */
#include "ui/folder_watch.h"

#include <utility>

#include "scan/status_recheck.h"

namespace skeinly::ui {
namespace {

constexpr int kSettleMilliseconds = 150;

// Cuts at the last slash: "/a/b" gives "/a", "/b" gives "/", and a name without a slash gives an
// empty string, which PathsToWatch erases.
std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> SelectedText(const scan::PictureList& list) {
  const int i = list.ListIndex();
  if (i < 0 || i >= list.ListCount()) return std::nullopt;
  return list.List(i);
}

}  // namespace

WatchedPaths PathsToWatch(const std::string& shown_folder,
                          const scan::ScanResult& scan) {
  WatchedPaths paths;
  paths.folders.insert(shown_folder);
  if (!scan.document_path.empty()) {
    paths.files.insert(scan.document_path);
    paths.folders.insert(ParentFolder(scan.document_path));
    for (const scan::PictureList* list : {&scan.links, &scan.images}) {
      for (const scan::PictureList::Entry& entry : list->Entries()) {
        if (entry.resolved_path.empty()) continue;
        paths.folders.insert(ParentFolder(entry.resolved_path));
      }
    }
  }
  paths.folders.erase(std::string());
  return paths;
}

Followed FollowDocument(ScanOrigin& origin, const std::string& shown_folder,
                        const std::vector<std::string>& shown_files, bool force,
                        scan::ScanResult& scan, scan::TextBuffer& editor,
                        platform::FileSystem& fs) {
  if (scan.document_path.empty()) return Followed::kNothing;
  // The names are taken over before either scan or recheck, as both judge by origin.files.
  if (origin.folder == shown_folder) origin.files = shown_files;
  const std::optional<platform::FileStamp> stamp = fs.Stamp(scan.document_path);
  if (stamp && (force || stamp != origin.document_stamp)) {
    const std::optional<std::string> link = SelectedText(scan.links);
    const std::optional<std::string> image = SelectedText(scan.images);
    scan::ScanResult result = scan::ScanDocument(origin.folder, origin.files,
                                                 origin.entry, editor, fs);
    // Returning before the stamp is stored leaves the difference in place, so the next call tries
    // the scan again.
    if (!result.loaded) return Followed::kNothing;
    scan = std::move(result);
    // Rows may have shifted in the new lists, so the old text is looked up again; with no earlier
    // selection the index becomes -1.
    scan.links.SetListIndex(link ? scan.links.RowOf(*link) : -1);
    scan.images.SetListIndex(image ? scan.images.RowOf(*image) : -1);
    origin.document_stamp = fs.Stamp(scan.document_path);
    return Followed::kRescanned;
  }
  return scan::RecheckStatuses(scan, origin.folder, origin.files, fs)
             ? Followed::kRechecked
             : Followed::kNothing;
}

FolderWatch::FolderWatch(std::function<void(bool folder_changed)> settled,
                         QObject* parent)
    : QObject(parent),
      settled_(std::move(settled)),
      watcher_([this](const std::string& path) { PathChanged(path); }) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, [this] {
    // The flag is cleared before the callback runs, so a change noted during it counts towards the
    // next burst.
    const bool folder_changed = std::exchange(folder_changed_, false);
    settled_(folder_changed);
  });
}

void FolderWatch::PathChanged(const std::string& path) {
  if (path == shown_folder_) folder_changed_ = true;
  // Starting a running timer restarts it: changes at 0, 100 and 200 ms give one call at about 350
  // ms.
  settle_.start();
}

void FolderWatch::Watch(const std::string& shown_folder,
                        const WatchedPaths& paths) {
  shown_folder_ = shown_folder;
  std::vector<std::string> stale;
  for (const std::string& path : watcher_.Paths()) {
    if (!paths.folders.contains(path) && !paths.files.contains(path)) {
      stale.push_back(path);
    }
  }
  for (const std::string& path : stale) watcher_.Remove(path);
  // A folder an entry names that does not exist yet cannot be watched; its
  // making shows in the watched folder above it only when that is one of
  // ours.
  bool failed = false;
  for (const auto* set : {&paths.folders, &paths.files}) {
    // The |= does not short-circuit, so the remaining paths are still added after one fails.
    for (const std::string& path : *set) failed |= !watcher_.Add(path);
  }
  incomplete_ = failed;
}

}  // namespace skeinly::ui
