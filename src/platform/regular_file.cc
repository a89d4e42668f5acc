#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skeinly::platform {

int OpenRegularFile(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return -1;
  // O_NONBLOCK: opening a named pipe must not wait for a writer; it is
  // refused below like any file that is not a regular one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace skeinly::platform
