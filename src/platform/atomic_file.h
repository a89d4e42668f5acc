#ifndef SKEINLY_PLATFORM_ATOMIC_FILE_H_
#define SKEINLY_PLATFORM_ATOMIC_FILE_H_

#include <string>
#include <string_view>

namespace skeinly::platform {

// Writes `bytes` to `path` so that a reader sees either the old file or the
// whole new one, never a truncated mix: the bytes go to a temporary file in
// the same folder, are flushed to disk and renamed over the target. An
// existing target keeps its permission bits; when `path` is a symbolic link
// the file it points at is replaced and the link stays. A new file gets the
// usual permissions (0666 less the umask). Returns false, leaving the target
// untouched and no temporary file behind, when any step fails.
[[nodiscard]] bool WriteFileAtomically(const std::string& path,
                                       std::string_view bytes);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_ATOMIC_FILE_H_
