/*
 * Finds the words for a failed read by trying the access again and taking the system's reason from
 * the step that fails now. If the retry succeeds, a general phrase is returned instead.
 */
#include "site/cli/read_failure.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skeinly::site {

namespace {

// Call it right after the failed call, before anything else can change errno.
std::string SystemReason() { return std::strerror(errno); }

}  // namespace

std::string DocumentReadFailure(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return SystemReason();
  if (S_ISDIR(info.st_mode)) {
    return "it is a folder (--site DIR checks a whole site)";
  }
  if (!S_ISREG(info.st_mode)) {
    return "not a regular file; - reads a document from standard input";
  }
  // O_NONBLOCK: a file that turned into a named pipe meanwhile must not
  // hold the error message up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return SystemReason();
  char byte;
  const ssize_t got = ::read(fd, &byte, 1);
  // Taken before the close, which may set errno itself.
  const std::string reason = got < 0 ? SystemReason() : "it could not be read";
  ::close(fd);
  return reason;
}

std::string FolderReadFailure(const std::string& path) {
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) return SystemReason();
  ::closedir(folder);
  return "it could not be listed";
}

}  // namespace skeinly::site
