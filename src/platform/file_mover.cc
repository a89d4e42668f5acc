/*
 * Carries out renames, folder creation and removals through POSIX calls, turning each failure into
 * false. MakeFolders uses only the FileMover interface, so it works with any implementation.
 */
#include "platform/file_mover.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skeinly::platform {

namespace {

// The system calls stop at the first NUL, so a path holding one would act on its shorter beginning
// instead.
bool Valid(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

class PosixFileMover : public FileMover {
 public:
  bool Exists(const std::string& path) override {
    struct stat st;
    return Valid(path) && ::lstat(path.c_str(), &st) == 0;
  }

  bool IsFolder(const std::string& path) override {
    struct stat st;
    return Valid(path) && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  bool Rename(const std::string& from, const std::string& to) override {
    if (!Valid(from) || !Valid(to)) return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                    RENAME_NOREPLACE) == 0) {
      return true;
    }
    // File systems without the flag: look first. Another program could take
    // the name in between, which the flag alone rules out.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // Plain rename replaces an existing file without asking, so this look is what keeps the
    // refusal on such file systems.
    if (Exists(to)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
  }

  bool MakeFolder(const std::string& path) override {
    return Valid(path) && ::mkdir(path.c_str(), 0777) == 0;
  }

  bool RemoveFile(const std::string& path) override {
    return Valid(path) && ::unlink(path.c_str()) == 0;
  }

  bool RemoveEmptyFolder(const std::string& path) override {
    return Valid(path) && ::rmdir(path.c_str()) == 0;
  }
};

}  // namespace

FileMover& RealFileMover() {
  static PosixFileMover mover;
  return mover;
}

bool MakeFolders(FileMover& mover, const std::string& folder) {
  // The recursion upwards ends at the first folder that exists; an empty path gives false.
  if (folder.empty() || mover.IsFolder(folder)) return !folder.empty();
  if (folder != "/") {
    const std::size_t slash = folder.rfind('/');
    (void)MakeFolders(mover, folder.substr(0, std::max<std::size_t>(slash, 1)));
    (void)mover.MakeFolder(folder);
  }
  // The results of the steps above are ignored because this query decides: a folder that another
  // program made meanwhile counts as success.
  return mover.IsFolder(folder);
}

}  // namespace skeinly::platform
