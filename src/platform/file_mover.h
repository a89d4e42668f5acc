#ifndef SKEINLY_PLATFORM_FILE_MOVER_H_
#define SKEINLY_PLATFORM_FILE_MOVER_H_

#include <string>

namespace skeinly::platform {

// The changes to a folder tree that a move makes: renames and folders made
// or removed. Every call is a value: a failure of any kind gives false and
// never throws or prints. Implementations are used from one thread.
class FileMover {
 public:
  virtual ~FileMover() = default;

  // True when something (a file, a folder, a link, even a broken one) is at
  // `path`; links are not followed.
  virtual bool Exists(const std::string& path) = 0;

  // True when `path` (links followed) is a folder.
  virtual bool IsFolder(const std::string& path) = 0;

  // Renames the file or folder `from` to `to` in one step; refuses, leaving
  // both as they were, when something is at `to` already (a name that
  // differs from `from` only in letter case on a file system that ignores
  // case counts as taken: rename through a free name then).
  [[nodiscard]] virtual bool Rename(const std::string& from,
                                    const std::string& to) = 0;

  // Makes the folder `path` (its parent must exist); false when it cannot,
  // or something is there already.
  [[nodiscard]] virtual bool MakeFolder(const std::string& path) = 0;

  // Removes the file (or link) `path`; false when it cannot.
  [[nodiscard]] virtual bool RemoveFile(const std::string& path) = 0;

  // Removes the folder `path` when it is empty; false otherwise.
  [[nodiscard]] virtual bool RemoveEmptyFolder(const std::string& path) = 0;
};

// The process-wide POSIX implementation.
FileMover& RealFileMover();

// Makes `folder` (absolute) and the folders above it that are missing,
// through `mover`; true when it is a folder afterwards.
bool MakeFolders(FileMover& mover, const std::string& folder);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_FILE_MOVER_H_
