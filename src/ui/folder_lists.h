#ifndef SKEINLY_UI_FOLDER_LISTS_H_
#define SKEINLY_UI_FOLDER_LISTS_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QObject>

#include "platform/folder_reader.h"
#include "platform/mounts.h"
#include "ui/click_pairing.h"
#include "ui/main_form.h"
#include "ui/navigation.h"

class QModelIndex;

namespace skeinly::ui {

// The drive, folder, file and type lists of the main window (Drive1, Dir1,
// File1, Combo1) over one Navigation: picking a drive, a folder (a click, or
// Enter) or a type moves the lists; a click on a file, or moving to one by
// key, asks for its scan.
class FolderLists : public QObject {
 public:
  struct Callbacks {
    // The lists show another folder, or the shown one read again.
    std::function<void()> shown;
    // File1's current entry is to be scanned.
    std::function<void()> scan;
  };
  // Starts at `start_folder` listing the first document type. `mounts`
  // gives the drives, at start and whenever Drive1 opens; `double_click_ms`
  // the longest time between the two clicks of a double click on Dir1
  // (unset: the desktop's, read at each click).
  FolderLists(const MainForm& form, platform::FolderReader& folders,
              std::function<std::vector<platform::MountPoint>()> mounts,
              const std::string& start_folder,
              std::optional<int> double_click_ms, Callbacks callbacks);
  ~FolderLists() override;

  const std::string& Folder() const { return navigation_.Folder(); }
  const std::vector<std::string>& Files() const { return navigation_.Files(); }
  const std::string& Pattern() const { return navigation_.Pattern(); }
  // File1's current row (-1: none) and the selected names in list order.
  int CurrentIndex() const;
  std::vector<std::string> SelectedNames() const;
  // The path of Dir1's row `row`; the shown folder for -1.
  std::string FolderAt(int row) const;

  // Shows `path` in the folder and file lists.
  void OpenFolder(const std::string& path);
  // Makes `name` File1's current entry; false when the list has no such name.
  bool SelectFile(const std::string& name);
  // Reads the drives again; the lists change only when they did.
  void RereadDrives();
  // Reads the shown folder again, keeping File1's selection and current
  // entry by name and the folder and file lists' scroll positions.
  void Reread();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show();
  void ShowDrives();
  void ShowFolderChain();
  void FolderClicked(const QModelIndex& index);

  const MainForm& form_;
  std::function<std::vector<platform::MountPoint>()> mounts_;
  std::optional<int> double_click_ms_;
  Callbacks callbacks_;
  Navigation navigation_;
  // Dir1's clicks, timed by `click_clock_`, started with the lists.
  ClickPairing folder_clicks_;
  QElapsedTimer click_clock_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_FOLDER_LISTS_H_
