/*
 * Identifies folders by device and inode, and tells links from what they lead to.
 */
#include "platform/folder_identity.h"

#include <sys/stat.h>

namespace skeinly::platform {

std::optional<FolderIdentity> IdentifyFolder(const std::string& path) {
  // c_str() would end at an embedded NUL and query a different, shorter path.
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return std::nullopt;
  }
  return FolderIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

bool IsSymbolicLink(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  // With a trailing slash lstat follows the link, so "link/" is queried as "link"; "/" stays.
  std::string own = path;
  while (own.size() > 1 && own.back() == '/') own.pop_back();
  struct stat info {};
  return ::lstat(own.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace skeinly::platform
