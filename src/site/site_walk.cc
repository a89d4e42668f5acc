#include "site/site_walk.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/ascii.h"
#include "platform/folder_identity.h"
#include "scan/file_pattern.h"

namespace skeinly::site {

namespace {

constexpr std::string_view kPictureExtensions[] = {
    ".gif", ".jpg",  ".jpeg", ".png", ".bmp",
    ".svg", ".webp", ".ico",  ".tif", ".tiff"};

}  // namespace

bool IsDocumentName(std::string_view name) {
  // What the list pattern "*.ht*" matches: ".ht" anywhere, letter case
  // ignored.
  for (std::size_t i = 0; i + 2 < name.size(); ++i) {
    if (name[i] == '.' && platform::UpperAscii(name[i + 1]) == 'H' &&
        platform::UpperAscii(name[i + 2]) == 'T') {
      return true;
    }
  }
  return false;
}

bool IsPictureName(std::string_view name) {
  for (std::string_view extension : kPictureExtensions) {
    if (name.size() > extension.size() &&
        platform::EqualsIgnoringCase(
            name.substr(name.size() - extension.size()), extension)) {
      return true;
    }
  }
  return false;
}

SiteTree WalkSite(const std::string& root, platform::FolderReader& reader,
                  const std::atomic<bool>& cancel,
                  const std::function<void(const std::string&)>& on_folder) {
  SiteTree tree;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  // Depth first with an explicit stack (a deep tree must not overflow the
  // call stack); children are pushed in reverse name order so they are
  // visited in name order.
  std::vector<std::string> stack = {std::string()};
  while (!stack.empty() && !cancel.load(std::memory_order_relaxed)) {
    std::string relative = std::move(stack.back());
    stack.pop_back();
    std::string path = root + relative;
    const bool top = relative.empty();
    std::optional<platform::FolderIdentity> identity =
        platform::IdentifyFolder(path);
    if (identity && !seen.insert({identity->device, identity->inode}).second) {
      continue;
    }
    if (on_folder) on_folder(path);
    std::optional<std::vector<platform::FolderEntry>> entries =
        reader.ReadFolder(path);
    if (!entries) {
      if (!top) tree.unreadable.push_back(relative);
      continue;
    }
    if (top) tree.readable = true;
    SiteFolder folder;
    folder.path = path;
    folder.relative = relative;
    std::vector<std::string> all;
    std::vector<std::string> subfolders;
    all.reserve(entries->size());
    for (platform::FolderEntry& entry : *entries) {
      all.push_back(entry.name);
      if (entry.hidden) continue;
      if (entry.is_folder) {
        subfolders.push_back(std::move(entry.name));
      } else if (IsDocumentName(entry.name)) {
        folder.documents.push_back(std::move(entry.name));
      } else if (IsPictureName(entry.name)) {
        folder.pictures.push_back(std::move(entry.name));
      }
    }
    std::sort(all.begin(), all.end());
    folder.listing = std::move(all);
    std::sort(folder.documents.begin(), folder.documents.end(),
              [](const std::string& a, const std::string& b) {
                return scan::NameLessIgnoringCase(a, b);
              });
    std::sort(folder.pictures.begin(), folder.pictures.end());
    std::sort(subfolders.begin(), subfolders.end(), std::greater<>());
    for (std::string& name : subfolders) {
      if (!tree.linked_folders && platform::IsSymbolicLink(path + name)) {
        tree.linked_folders = true;
      }
      stack.push_back(relative + name + "/");
    }
    tree.folders.push_back(std::move(folder));
  }
  return tree;
}

}  // namespace skeinly::site
