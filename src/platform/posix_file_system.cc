#include <cerrno>
#include <cstdint>
#include <string>

#include <dirent.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/regular_file.h"
#include "platform/stat_stamp.h"

namespace skeinly::platform {

namespace {

// A path the kernel would read differently from the string: an embedded NUL
// cuts it short, so such a path names no file.
bool Usable(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

std::optional<struct stat> RegularFileInfo(const std::string& path) {
  if (!Usable(path)) return std::nullopt;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return info;
}

// Sizes `bytes` to `size` for a read. A large buffer is asked to be backed
// by huge pages where the kernel offers them on request, so filling it
// costs a few page faults instead of one per 4 KiB.
void PrepareBuffer(std::string& bytes, std::size_t size) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  if (size >= 2 * kHugePage && bytes.capacity() < size) {
    bytes.reserve(size);
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first) {
      // Only advice: without huge pages the read is as fast as before.
      (void)::madvise(reinterpret_cast<void*>(first), last - first,
                      MADV_HUGEPAGE);
    }
  }
  bytes.resize(size);
}

class PosixFileSystem final : public FileSystem {
 public:
  std::optional<std::uint64_t> FileLength(const std::string& path) override {
    auto info = RegularFileInfo(path);
    if (!info) return std::nullopt;
    return static_cast<std::uint64_t>(info->st_size);
  }

  std::optional<std::vector<std::string>> ListFolder(
      const std::string& path) override {
    if (!Usable(path)) return std::nullopt;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return std::nullopt;
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    bool failed = errno != 0;
    ::closedir(dir);
    if (failed) return std::nullopt;
    return names;
  }

  std::optional<FileStamp> Stamp(const std::string& path) override {
    auto info = RegularFileInfo(path);
    if (!info) return std::nullopt;
    return StampOf(*info);
  }

  std::optional<std::string> ReadFile(const std::string& path) override {
    std::string bytes;
    if (!ReadFileInto(path, bytes)) return std::nullopt;
    return bytes;
  }

  bool ReadFileInto(const std::string& path, std::string& bytes) override {
    bytes.clear();
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      ::close(fd);
      return false;
    }
    // Read into a buffer sized once from the file's length, so a large
    // document costs its size in memory; a file that grew meanwhile is read
    // on to its end.
    PrepareBuffer(bytes, static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    bool ok = true;
    char extra[65536];
    while (true) {
      bool into_buffer = filled < bytes.size();
      char* where = into_buffer ? bytes.data() + filled : extra;
      std::size_t room = into_buffer ? bytes.size() - filled : sizeof(extra);
      ssize_t n = ::read(fd, where, room);
      if (n < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      if (n == 0) break;
      if (into_buffer) {
        filled += static_cast<std::size_t>(n);
      } else {
        bytes.append(extra, static_cast<std::size_t>(n));
        filled = bytes.size();
      }
    }
    ::close(fd);
    bytes.resize(ok ? filled : 0);
    return ok;
  }

  bool IsWriteProtected(const std::string& path) override {
    return Usable(path) && platform::IsWriteProtected(path);
  }

  bool WriteFile(const std::string& path, std::string_view bytes) override {
    return WriteFileAtomically(path, bytes);
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem* file_system = new PosixFileSystem;
  return *file_system;
}

}  // namespace skeinly::platform
