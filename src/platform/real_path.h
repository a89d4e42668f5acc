#ifndef SKEINLY_PLATFORM_REAL_PATH_H_
#define SKEINLY_PLATFORM_REAL_PATH_H_

#include <string>

namespace skeinly::platform {

// Where a path leads once the kernel has followed every symbolic link on its
// way.
struct RealPath {
  // The canonical path of the longest part of the path the kernel resolves
  // (no link, "." or ".." left in it), followed by the names after it as
  // written, "." and ".." taken textually: names that do not exist hold no
  // link, and a link whose target is missing is followed by its text. Never
  // ends in "/" but for "/" itself.
  std::string path;
  // 0, or why the kernel cannot resolve the whole path for a reason other
  // than a missing name (ENOENT, ENOTDIR): EACCES, ELOOP, ENAMETOOLONG, ...
  int error = 0;
};

// Follows the links of the absolute path `path`. A path that is not
// absolute, or holds a NUL byte, gives EINVAL and itself. Never throws or
// prints; safe from any thread.
RealPath FollowLinks(const std::string& path);

// True when `path` itself is a symbolic link; `error` gets 0, or why it
// cannot be queried (ENOENT when there is nothing at `path`).
bool IsLinkAt(const std::string& path, int& error);

// 0 when the file at `path` can be queried (links followed), else why not,
// as an errno value.
int QueryError(const std::string& path);

// 0 when the regular file at `path` can be opened for reading (without
// waiting on a named pipe), else why not as an errno value; EINVAL for
// anything but a regular file.
int OpenError(const std::string& path);

// The system's words for the errno value `error` ("Permission denied").
std::string ErrorWords(int error);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_REAL_PATH_H_
