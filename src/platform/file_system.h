#ifndef SKEINLY_PLATFORM_FILE_SYSTEM_H_
#define SKEINLY_PLATFORM_FILE_SYSTEM_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::platform {

// What a file looked like on disk at one moment: two stamps that compare
// equal mean the file was (very likely) not changed in between. Used to notice
// that a document changed on disk after it was scanned.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;  // modification time, nanoseconds since the epoch

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file queries of the scan and the tools. Every query is a value: a
// failure of any kind (missing, no permission, a path the system rejects,
// a name holding a NUL byte, too long, a broken link) gives nullopt/false and
// never throws or prints. Implementations are used from one thread.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The length of the regular file at `path`, following symbolic links;
  // nullopt when it is missing, not a regular file, or cannot be queried.
  virtual std::optional<std::uint64_t> FileLength(const std::string& path) = 0;

  // The names of the entries of the folder at `path` (files and folders,
  // without "." and ".."), in no particular order; nullopt when it cannot be
  // listed.
  virtual std::optional<std::vector<std::string>> ListFolder(
      const std::string& path) = 0;

  // Size and modification time of the regular file at `path` (links
  // followed); nullopt as for FileLength.
  virtual std::optional<FileStamp> Stamp(const std::string& path) = 0;

  // The whole content of the regular file at `path`, byte for byte; nullopt
  // when it cannot be read completely.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;

  // As ReadFile, into `bytes`, whose text is replaced and whose memory is
  // used again, so a reader of many files reads each into one buffer; false,
  // with `bytes` empty, when the file cannot be read completely.
  virtual bool ReadFileInto(const std::string& path, std::string& bytes) {
    std::optional<std::string> read = ReadFile(path);
    if (!read) {
      bytes.clear();
      return false;
    }
    bytes.swap(*read);
    return true;
  }

  // True when the file at `path` exists and its owner made it read-only
  // (or it may not be written by this process); WriteFile then refuses it.
  virtual bool IsWriteProtected(const std::string& path) = 0;

  // Replaces the file at `path` with `bytes` atomically: a temporary file in
  // the same folder is written, flushed and renamed over the target, which
  // keeps its permissions, owner and links. A write-protected target is
  // refused. On failure the target is left as it was.
  [[nodiscard]] virtual bool WriteFile(const std::string& path,
                                       std::string_view bytes) = 0;
};

// The process-wide POSIX implementation (plain C++, no Qt).
FileSystem& RealFileSystem();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_FILE_SYSTEM_H_
