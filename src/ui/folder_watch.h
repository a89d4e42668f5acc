#ifndef SKEINLY_UI_FOLDER_WATCH_H_
#define SKEINLY_UI_FOLDER_WATCH_H_

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>

#include "platform/file_system.h"
#include "platform/qt/qt_path_watcher.h"
#include "scan/document_scan.h"
#include "scan/text_buffer.h"

namespace skeinly::ui {

// What the main window watches so its lists follow the disk: the shown
// folder, the scanned document and its folder (editors save by writing a
// new file and renaming it over the old one), and every folder an entry of
// the scan's lists points into.
struct WatchedPaths {
  std::set<std::string> folders;
  std::set<std::string> files;

  friend bool operator==(const WatchedPaths&, const WatchedPaths&) = default;
};
WatchedPaths PathsToWatch(const std::string& shown_folder,
                          const scan::ScanResult& scan);

// What a scan was judged against, so a rescan or a recheck uses the same
// rules even after the folder list has moved on.
struct ScanOrigin {
  std::string folder;
  std::string entry;
  std::vector<std::string> files;
  std::optional<platform::FileStamp> document_stamp;
};

// What FollowDocument did to the scan.
enum class Followed { kNothing, kRechecked, kRescanned };

// Brings `scan` (made from `origin`) up to the disk. While the folder list
// still shows the origin's folder, its names (`shown_files`) are the ones
// the scan judges by. A document whose file changed since (or any, with
// `force`) is scanned again into `editor`, the selected link and image kept
// by their text; one that cannot be read now keeps what is shown. A
// document that is gone keeps its lists (an editor may be between removing
// and writing it); otherwise the statuses are judged again.
Followed FollowDocument(ScanOrigin& origin, const std::string& shown_folder,
                        const std::vector<std::string>& shown_files, bool force,
                        scan::ScanResult& scan, scan::TextBuffer& editor,
                        platform::FileSystem& fs);

// Watches paths (by their bytes, whatever their encoding) and tells once a
// burst of changes has settled (an editor's save is several events).
class FolderWatch : public QObject {
 public:
  // `settled(folder_changed)` comes once per burst; `folder_changed` when
  // the shown folder of the last Watch changed in it.
  FolderWatch(std::function<void(bool folder_changed)> settled,
              QObject* parent);

  // Watches exactly `paths` from now on; `shown_folder` is the folder list's.
  void Watch(const std::string& shown_folder, const WatchedPaths& paths);
  // True when a path that should be watched is not (gone, or the system's
  // watch limit reached): the disk must then be read again on occasion.
  bool Incomplete() const { return incomplete_; }

 private:
  void PathChanged(const std::string& path);

  std::function<void(bool)> settled_;
  platform::QtPathWatcher watcher_;
  QTimer settle_;
  std::string shown_folder_;
  bool folder_changed_ = false;
  bool incomplete_ = false;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_FOLDER_WATCH_H_
