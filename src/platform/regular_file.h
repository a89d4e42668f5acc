#ifndef SKEINLY_PLATFORM_REGULAR_FILE_H_
#define SKEINLY_PLATFORM_REGULAR_FILE_H_

#include <string>

namespace skeinly::platform {

// A descriptor of the regular file at `path` (links followed) open for
// reading, or -1 when it is missing, unreadable, not a regular file or
// `path` names no file (empty, or holding a NUL byte). The open never
// waits: a named pipe or device put where a file was is refused, not read.
// The caller closes the descriptor.
int OpenRegularFile(const std::string& path);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_REGULAR_FILE_H_
