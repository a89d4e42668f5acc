#include "platform/profile_file.h"

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/ini_text.h"

namespace skeinly::platform {
namespace {

enum class ReadState { kMissing, kUnreadable, kTooLarge, kRead };

struct FileContent {
  ReadState state = ReadState::kUnreadable;
  std::string bytes;
};

FileContent ReadWhole(const std::string& path) {
  FileContent content;
  // Non-blocking, so that a named pipe in the file's place cannot hold the
  // program at the open; the fstat below then turns it away. Reads of a
  // regular file do not depend on the flag.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) content.state = ReadState::kMissing;
    return content;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return content;
  }
  if (static_cast<std::uint64_t>(st.st_size) > ProfileFile::kLongestFile) {
    close(fd);
    content.state = ReadState::kTooLarge;
    return content;
  }
  content.bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      content.bytes.clear();
      return content;
    }
    if (n == 0) break;
    content.bytes.append(buffer, static_cast<std::size_t>(n));
    if (content.bytes.size() > ProfileFile::kLongestFile) {  // it grew
      close(fd);
      content.bytes.clear();
      content.state = ReadState::kTooLarge;
      return content;
    }
  }
  close(fd);
  content.state = ReadState::kRead;
  return content;
}

// Creates the folders leading to `path` that are missing (the configuration
// folder does not exist on a fresh account).
void MakeParentFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::string ProfileFile::ReadProfileString(std::string_view section,
                                           std::string_view key,
                                           std::string_view default_value) {
  const FileContent content = ReadWhole(path_);
  if (content.state != ReadState::kRead) return std::string(default_value);
  std::optional<std::string> value =
      FindProfileValue(content.bytes, section, key);
  return value ? *std::move(value) : std::string(default_value);
}

std::string ProfileFile::Refusal() {
  struct stat st {};
  if (stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) <= kLongestFile) {
    return {};
  }
  return "The settings file " + path_ + " holds " + std::to_string(st.st_size) +
         " bytes, far more than settings take. It was neither read nor "
         "changed: the program runs with its default settings.";
}

bool ProfileFile::WriteProfileStrings(
    const std::vector<ProfileEntry>& entries) {
  const FileContent content = ReadWhole(path_);
  // A file we cannot read would lose everything in it we do not know of.
  if (content.state == ReadState::kUnreadable ||
      content.state == ReadState::kTooLarge) {
    return false;
  }
  std::optional<std::string> updated = SetProfileValues(content.bytes, entries);
  if (!updated) return false;
  if (content.state == ReadState::kRead && *updated == content.bytes) {
    return true;
  }
  if (content.state == ReadState::kMissing) MakeParentFolders(path_);
  return WriteFileAtomically(path_, *updated);
}

}  // namespace skeinly::platform
