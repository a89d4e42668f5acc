#ifndef SKEINLY_UI_NAVIGATION_H_
#define SKEINLY_UI_NAVIGATION_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_reader.h"
#include "platform/mounts.h"

namespace skeinly::ui {

// One row of the folder list in its classic form: the chain from the root
// down to the current folder (shown open), then the current folder's
// subfolders (shown closed).
struct FolderListEntry {
  std::string name;  // "/" for the root, else the folder's own name
  std::string path;  // the folder's absolute path
  int depth = 0;     // indentation steps
  bool open = false;

  friend bool operator==(const FolderListEntry&,
                         const FolderListEntry&) = default;
};

// The state behind the drive, folder and file lists: which folder is shown,
// which files of it match the pattern, and the last folder visited on each
// file system in this run. Reads folders only through the FolderReader;
// never changes the process's current folder.
class Navigation {
 public:
  // Starts at `start_folder` (absolute) listing files by `pattern`.
  Navigation(platform::FolderReader& reader,
             std::vector<platform::MountPoint> mounts,
             std::string_view start_folder, std::string pattern);

  // Shows `path` (absolute; "." and ".." are resolved by name). A folder
  // that cannot be read is still shown, with no subfolders and no files.
  void OpenFolder(std::string_view path);

  // Goes to the last folder visited on drive `index` in this run, else (or
  // when that folder is gone) to its mount point. Returns false and changes
  // nothing when the drive cannot be read or the index is out of range.
  [[nodiscard]] bool ChangeDrive(int index);

  // Replaces the drives (mounts come and go while the program runs); the
  // folder last visited on each is kept by mount point.
  void SetMounts(std::vector<platform::MountPoint> mounts) {
    mounts_ = std::move(mounts);
  }

  // Lists the current folder's files by `pattern`, reading the folder again.
  void SetPattern(std::string pattern);

  const std::string& Folder() const { return folder_; }
  const std::string& Pattern() const { return pattern_; }
  const std::vector<FolderListEntry>& FolderList() const {
    return folder_list_;
  }
  // The row of the current folder in FolderList().
  int CurrentFolderRow() const { return current_row_; }
  // The current folder's files (no folders, no hidden entries) that match the
  // pattern, alphabetically with letter case ignored.
  const std::vector<std::string>& Files() const { return files_; }
  const std::vector<platform::MountPoint>& Mounts() const { return mounts_; }
  // The mount that holds the current folder, -1 when none does.
  int DriveIndex() const;

 private:
  void Show(std::string path,
            const std::optional<std::vector<platform::FolderEntry>>& entries);
  void ListFiles(const std::vector<platform::FolderEntry>& entries);

  platform::FolderReader& reader_;
  std::vector<platform::MountPoint> mounts_;
  std::string pattern_;
  std::string folder_;
  std::vector<FolderListEntry> folder_list_;
  int current_row_ = 0;
  std::vector<std::string> files_;
  std::map<std::string, std::string> last_folder_by_mount_;
};

// `path` as an absolute folder path without ".", ".." or repeated and
// trailing slashes ("/" stays "/"); a relative path is taken from the root.
std::string NormalizeFolderPath(std::string_view path);

// The rows of the folder list for `folder` (normalised) and the names of its
// subfolders (any order; hidden ones are left out).
std::vector<FolderListEntry> FolderChain(const std::string& folder,
                                         std::vector<std::string> subfolders);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_NAVIGATION_H_
