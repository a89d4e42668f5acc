#ifndef SKEINLY_PLATFORM_FOLDER_READER_H_
#define SKEINLY_PLATFORM_FOLDER_READER_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace skeinly::platform {

// One entry of a folder, typed so that the folder and file lists can tell
// folders from files without a query per entry.
struct FolderEntry {
  std::string name;
  // A folder, or a symbolic link that leads to one.
  bool is_folder = false;
  // The name begins with "." (the Linux convention for hidden entries).
  bool hidden = false;
  // Only from ReadFolderWithStamps: what FileSystem::Stamp gives for the
  // entry (nullopt for anything but a regular file, links followed).
  std::optional<FileStamp> stamp;
  // The entry itself is a symbolic link (`is_folder` and `stamp` tell of
  // where it leads).
  bool link = false;

  friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

// Lists folders for the navigation lists. Implementations are used from one
// thread and never throw or print.
class FolderReader {
 public:
  virtual ~FolderReader() = default;

  // The entries of the folder at `path`, without "." and "..", in no
  // particular order; nullopt when the folder cannot be opened. Entries that
  // vanish while the folder is read are left out.
  virtual std::optional<std::vector<FolderEntry>> ReadFolder(
      const std::string& path) = 0;

  // As ReadFolder, with each entry's `stamp` read as the folder is: one
  // query relative to the open folder instead of one per path. Sets
  // `stamped` to false when this reader gives no stamps (as by default),
  // leaving them unset.
  virtual std::optional<std::vector<FolderEntry>> ReadFolderWithStamps(
      const std::string& path, bool& stamped) {
    stamped = false;
    return ReadFolder(path);
  }
};

// The process-wide POSIX implementation: readdir with the entry type it
// reports, falling back to stat where the file system gives none and for
// symbolic links (so a link to a folder counts as a folder, and says it is
// a link); it gives stamps. Safe from several threads at once.
FolderReader& RealFolderReader();

// The process's current folder, or "/" when it cannot be determined (for
// instance after it was removed).
std::string CurrentFolder();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_FOLDER_READER_H_
