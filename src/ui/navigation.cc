/*
 * Holds the folder, file and drive state that the lists show, and keeps its parts in step.
 * OpenFolder() and ChangeDrive() read a folder and pass the result to Show(), which rebuilds the
 * folder chain, the current row and the file list together. SetPattern() reads the folder again
 * but replaces only the files. Show() also records the folder under its mount, which is how
 * ChangeDrive() returns to the place last shown there.
 */
#include "ui/navigation.h"

#include <algorithm>
#include <utility>

#include "scan/file_pattern.h"

namespace skeinly::ui {

// Works on the text alone, without asking the disk, so symbolic links are not resolved.
// "/a//b/../c/" becomes "/a/c"; an empty path and "/.." both become "/", and a relative "x"
// becomes "/x".
std::string NormalizeFolderPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    const std::size_t start = i;
    while (i < path.size() && path[i] != '/') ++i;
    const std::string_view part = path.substr(start, i - start);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

// Lists the open folders from the root down, then the subfolders one level deeper. "/srv/www" with
// "img" gives "/" at depth 0, "srv" at 1, "www" at 2 and "img" at 3. `folder` must be in the form
// NormalizeFolderPath() returns, since the loop skips one leading slash and expects single
// separators.
std::vector<FolderListEntry> FolderChain(const std::string& folder,
                                         std::vector<std::string> subfolders) {
  std::vector<FolderListEntry> rows;
  rows.push_back({"/", "/", 0, true});
  std::size_t i = 1;
  while (i < folder.size()) {
    // find() returns npos for the last part, which min() turns into the end of the string.
    const std::size_t end = std::min(folder.find('/', i), folder.size());
    rows.push_back({folder.substr(i, end - i), folder.substr(0, end),
                    static_cast<int>(rows.size()), true});
    i = end + 1;
  }
  std::sort(subfolders.begin(), subfolders.end(),
            [](const std::string& a, const std::string& b) {
              return scan::NameLessIgnoringCase(a, b);
            });
  const int depth = static_cast<int>(rows.size());
  // The root already ends in a slash; adding another would give "//img".
  const std::string prefix = folder == "/" ? "/" : folder + "/";
  for (std::string& name : subfolders) {
    if (name.empty() || name[0] == '.') continue;
    // Built before `name` is moved from in the next line.
    std::string path = prefix + name;
    rows.push_back({std::move(name), std::move(path), depth, false});
  }
  return rows;
}

Navigation::Navigation(platform::FolderReader& reader,
                       std::vector<platform::MountPoint> mounts,
                       std::string_view start_folder, std::string pattern)
    : reader_(reader),
      mounts_(std::move(mounts)),
      pattern_(std::move(pattern)) {
  // Comes after the mounts and the pattern are set, because Show() uses both.
  OpenFolder(start_folder);
}

// A folder that cannot be read still becomes the current one, with its chain but without
// subfolders or files.
void Navigation::OpenFolder(std::string_view path) {
  std::string folder = NormalizeFolderPath(path);
  Show(folder, reader_.ReadFolder(folder));
}

// Tries the folder last shown on that mount, then the mount itself, so a remembered folder that
// has been deleted falls back to the top. Returns false and leaves everything as it was if neither
// can be read.
bool Navigation::ChangeDrive(int index) {
  if (index < 0 || index >= static_cast<int>(mounts_.size())) return false;
  const std::string& mount = mounts_[index].path;
  std::vector<std::string> candidates;
  if (const auto last = last_folder_by_mount_.find(mount);
      last != last_folder_by_mount_.end()) {
    candidates.push_back(last->second);
  }
  candidates.push_back(mount);
  for (const std::string& candidate : candidates) {
    auto entries = reader_.ReadFolder(candidate);
    if (entries) {
      Show(candidate, entries);
      return true;
    }
  }
  return false;
}

// An unreadable folder empties the file list; the folder list and its current row are untouched.
void Navigation::SetPattern(std::string pattern) {
  pattern_ = std::move(pattern);
  const auto entries = reader_.ReadFolder(folder_);
  ListFiles(entries ? *entries : std::vector<platform::FolderEntry>{});
}

int Navigation::DriveIndex() const {
  return platform::MountIndexOf(mounts_, folder_);
}

void Navigation::Show(
    std::string path,
    const std::optional<std::vector<platform::FolderEntry>>& entries) {
  folder_ = std::move(path);
  std::vector<std::string> subfolders;
  if (entries) {
    for (const platform::FolderEntry& entry : *entries) {
      if (entry.is_folder && !entry.hidden) subfolders.push_back(entry.name);
    }
  }
  folder_list_ = FolderChain(folder_, std::move(subfolders));
  // Ends on the last open row, the shown folder itself, as the open rows come before the
  // subfolders.
  current_row_ = 0;
  for (std::size_t row = 0; row < folder_list_.size(); ++row) {
    if (folder_list_[row].open) current_row_ = static_cast<int>(row);
  }
  ListFiles(entries ? *entries : std::vector<platform::FolderEntry>{});
  // A negative index means the folder is on none of the listed mounts, so there is nothing to
  // remember it under.
  if (const int drive = DriveIndex(); drive >= 0) {
    last_folder_by_mount_[mounts_[drive].path] = folder_;
  }
}

void Navigation::ListFiles(const std::vector<platform::FolderEntry>& entries) {
  files_.clear();
  for (const platform::FolderEntry& entry : entries) {
    if (!entry.is_folder && !entry.hidden &&
        scan::MatchesFilePattern(entry.name, pattern_)) {
      files_.push_back(entry.name);
    }
  }
  std::sort(files_.begin(), files_.end(),
            [](const std::string& a, const std::string& b) {
              return scan::NameLessIgnoringCase(a, b);
            });
}

}  // namespace skeinly::ui
