#ifndef SKEINLY_PLATFORM_FOLDER_IDENTITY_H_
#define SKEINLY_PLATFORM_FOLDER_IDENTITY_H_

#include <cstdint>
#include <optional>
#include <string>

namespace skeinly::platform {

// Which folder a path leads to (after symbolic links): two paths with equal
// identities are the same folder, so a walk that meets one twice reads it
// once.
struct FolderIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  friend bool operator==(const FolderIdentity&,
                         const FolderIdentity&) = default;
};

// The identity of the folder at `path`; nullopt when it is no folder or
// cannot be queried. Never throws or prints; safe from any thread.
std::optional<FolderIdentity> IdentifyFolder(const std::string& path);

// True when `path` itself is a symbolic link (of any kind, broken ones
// too). Never throws or prints; safe from any thread.
bool IsSymbolicLink(const std::string& path);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_FOLDER_IDENTITY_H_
