#include "platform/real_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skeinly::platform {

namespace {

bool Usable(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

// Appends the "/"-separated names of `tail` to the canonical `path`, "."
// dropped and ".." taking the last name away (never above "/").
void AppendNames(std::string& path, std::string_view tail) {
  std::size_t at = 0;
  while (at <= tail.size()) {
    std::size_t end = tail.find('/', at);
    if (end == std::string_view::npos) end = tail.size();
    const std::string_view name = tail.substr(at, end - at);
    at = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      const std::size_t slash = path.rfind('/');
      path.resize(slash == 0 ? 1 : slash);
      continue;
    }
    if (path.size() > 1) path += '/';
    path += name;
  }
}

// The text of the symbolic link at `path`, when it is one.
std::optional<std::string> LinkText(const std::string& path) {
  std::string text(PATH_MAX, '\0');
  const ssize_t size = ::readlink(path.c_str(), text.data(), text.size());
  if (size <= 0 || static_cast<std::size_t>(size) >= text.size()) {
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(size));
  return text;
}

// As many links as the kernel follows on one path.
constexpr int kLinkHops = 40;

}  // namespace

RealPath FollowLinks(const std::string& path) {
  if (!Usable(path) || path[0] != '/') return {path, EINVAL};
  RealPath result;
  // `head` is tried whole; the names taken off its end wait in `tail`.
  std::string head = path;
  // A final "/" asks for a folder; where the path leads is the same.
  while (head.size() > 1 && head.back() == '/') head.pop_back();
  std::string tail;
  bool first = true;
  int hops = 0;
  while (true) {
    char* real = ::realpath(head.c_str(), nullptr);
    if (real != nullptr) {
      result.path = real;
      std::free(real);
      break;
    }
    // The kernel stops at the first name it cannot pass: the whole path's
    // failure is the one that counts.
    const int error = errno;
    if (first && error != ENOENT && error != ENOTDIR) result.error = error;
    first = false;
    while (head.size() > 1 && head.back() == '/') head.pop_back();
    const std::size_t slash = head.rfind('/');
    // A link whose target is missing leads where its text says.
    if (std::optional<std::string> target = LinkText(head)) {
      if (++hops > kLinkHops) {
        result.error = ELOOP;
        result.path = head;
        break;
      }
      head = target->starts_with('/') ? *target
                                      : head.substr(0, slash + 1) + *target;
      continue;
    }
    if (head.size() <= 1 || slash == std::string::npos) {
      result.path = "/";
      break;
    }
    tail = tail.empty() ? head.substr(slash + 1)
                        : head.substr(slash + 1) + "/" + tail;
    head.resize(slash == 0 ? 1 : slash);
  }
  AppendNames(result.path, tail);
  return result;
}

bool IsLinkAt(const std::string& path, int& error) {
  error = 0;
  if (!Usable(path)) {
    error = EINVAL;
    return false;
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    error = errno;
    return false;
  }
  return S_ISLNK(info.st_mode);
}

int QueryError(const std::string& path) {
  if (!Usable(path)) return EINVAL;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? 0 : errno;
}

int OpenError(const std::string& path) {
  if (!Usable(path)) return EINVAL;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat info {};
  const int error = ::fstat(fd, &info) != 0 ? errno
                    : S_ISREG(info.st_mode) ? 0
                                            : EINVAL;
  ::close(fd);
  return error;
}

std::string ErrorWords(int error) {
  char buffer[256];
  // The GNU strerror_r: the words may be in `buffer` or a static text.
  return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace skeinly::platform
