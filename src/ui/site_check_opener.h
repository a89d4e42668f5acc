#ifndef SKEINLY_UI_SITE_CHECK_OPENER_H_
#define SKEINLY_UI_SITE_CHECK_OPENER_H_

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QObject>

#include "scan/document_scan.h"
#include "ui/site_check_window.h"

class QListView;
class QMenu;
class QWidget;

namespace skeinly::ui {

// The folder of `path` and the name in it ("." for a bare name).
std::pair<std::string, std::string> SplitPath(const std::string& path);

// Where `reference` stands in `scan`: its row in the links, else in the
// images; -1 where it is not (the link row wins when both hold it).
struct ReferenceRows {
  int link = -1;
  int image = -1;
};
ReferenceRows FindReference(const scan::ScanResult& scan,
                            const std::string& reference);

// The whole-site check from the main window: the folder list's context menu
// and F7 open the "Site check" window (one per main window) for a folder.
// `add_actions` adds the main window's own items to that menu, for the
// folder of the row it was asked on (empty: below the rows).
class SiteCheckOpener : public QObject {
 public:
  // `folder_at(row)` is the path of folder row `row` of `dir1` (-1: the
  // shown folder). The check reads through `fs`, `folders` and `pictures`
  // from its worker threads.
  SiteCheckOpener(
      QWidget& window, QListView& dir1, platform::FileSystem& fs,
      platform::FolderReader& folders, platform::PictureSizes& pictures,
      std::function<std::string(int row)> folder_at,
      SiteCheckWindow::Callbacks callbacks,
      std::function<void(SiteCheckWindow&)> made,
      std::function<void(QMenu&, const std::string& folder)> add_actions = {});
  ~SiteCheckOpener() override;

  // Opens the window and checks `folder` and its subfolders.
  void Open(const std::string& folder);
  // The site check window, nullptr before the first check.
  SiteCheckWindow* Window() const { return window_.get(); }

 protected:
  // Notes whether the folder list's menu was asked for from the keyboard.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListView& dir1_;
  bool keyboard_menu_ = false;
  QWidget& parent_;
  platform::FileSystem& fs_;
  platform::FolderReader& folders_;
  platform::PictureSizes& pictures_;
  SiteCheckWindow::Callbacks callbacks_;
  std::function<void(SiteCheckWindow&)> made_;
  std::unique_ptr<SiteCheckWindow> window_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_SITE_CHECK_OPENER_H_
