#include "platform/folder_reader.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/stat_stamp.h"

namespace skeinly::platform {
namespace {

class PosixFolderReader : public FolderReader {
 public:
  std::optional<std::vector<FolderEntry>> ReadFolder(
      const std::string& path) override {
    return Read(path, /*stamps=*/false);
  }

  std::optional<std::vector<FolderEntry>> ReadFolderWithStamps(
      const std::string& path, bool& stamped) override {
    stamped = true;
    return Read(path, /*stamps=*/true);
  }

 private:
  static std::optional<std::vector<FolderEntry>> Read(const std::string& path,
                                                      bool stamps) {
    if (path.empty() || path.find('\0') != std::string::npos) {
      return std::nullopt;
    }
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return std::nullopt;
    const int dir_fd = dirfd(dir);
    std::vector<FolderEntry> entries;
    while (true) {
      errno = 0;
      const dirent* entry = readdir(dir);
      if (entry == nullptr) break;
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        continue;
      }
      bool is_folder = false;
      std::optional<FileStamp> stamp;
      bool link = entry->d_type == DT_LNK;
      if (entry->d_type == DT_UNKNOWN) {
        struct stat own;
        if (fstatat(dir_fd, name, &own, AT_SYMLINK_NOFOLLOW) != 0) continue;
        link = S_ISLNK(own.st_mode);
      }
      const bool typed = entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN;
      if (typed && !(stamps && entry->d_type == DT_REG)) {
        is_folder = entry->d_type == DT_DIR;
      } else {
        struct stat info;
        if (fstatat(dir_fd, name, &info, 0) != 0) {
          // A broken link still shows as a file, and so does a file of a
          // folder whose names may be read but not its files (no search
          // permission), with stamps as without; an entry of unknown type
          // that cannot be queried any more has gone meanwhile.
          if (entry->d_type == DT_UNKNOWN) continue;
        } else {
          is_folder = S_ISDIR(info.st_mode);
          if (stamps && S_ISREG(info.st_mode)) stamp = StampOf(info);
        }
      }
      entries.push_back(
          FolderEntry{name, is_folder, name[0] == '.', std::move(stamp), link});
    }
    closedir(dir);
    return entries;
  }
};

}  // namespace

FolderReader& RealFolderReader() {
  static PosixFolderReader reader;
  return reader;
}

std::string CurrentFolder() {
  std::string buffer(PATH_MAX, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  // Linux marks a current folder that cannot be reached any more this way.
  if (buffer.empty() || buffer[0] != '/') return "/";
  return buffer;
}

}  // namespace skeinly::platform
