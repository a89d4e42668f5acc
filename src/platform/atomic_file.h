#ifndef SKEINLY_PLATFORM_ATOMIC_FILE_H_
#define SKEINLY_PLATFORM_ATOMIC_FILE_H_

#include <functional>
#include <string>
#include <string_view>

namespace skeinly::platform {

// True when the file at `path` (links followed) exists and may not be
// written to: no write permission bit is set at all, which holds even for
// root, or the permissions and ACLs deny this process. Such a file was made
// read-only by its owner and is never replaced.
[[nodiscard]] bool IsWriteProtected(const std::string& path);

// Writes `bytes` to `path` so that a reader sees either the old file or the
// whole new one, never a truncated mix: the bytes go to a temporary file in
// the same folder, are flushed to disk and renamed over the target. When
// `path` is a symbolic link the file it points at is replaced and the link
// stays. An existing target keeps its permission bits, owner, group and
// extended attributes (ACLs among them); when the new file cannot be given
// them, or the target has other hard links, the target is rewritten in its
// own inode instead: its old contents are copied to a backup beside it, the
// new bytes written and flushed, then the backup removed (it stays only if
// a failed overwrite could not be undone). A new file gets the usual
// permissions (0666 less the umask). Returns false, leaving the target
// untouched and no temporary file behind, when any step fails or the
// target IsWriteProtected or is not a regular file.
[[nodiscard]] bool WriteFileAtomically(const std::string& path,
                                       std::string_view bytes);

// Takes the next piece of a file's contents; false when it was not written.
using ContentSink = std::function<bool(std::string_view)>;

// As WriteFileAtomically, with the contents handed piece by piece to the
// sink `produce` is given, so they are never held whole. `produce` returns
// false when it could not make them (or the sink refused a piece): the
// target is then left as it was. It may be called more than once (a target
// rewritten in its own inode is written again) and must give the same bytes
// each time.
[[nodiscard]] bool WriteFileAtomicallyFrom(
    const std::string& path,
    const std::function<bool(const ContentSink&)>& produce);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_ATOMIC_FILE_H_
