#include "platform/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace skeinly::platform {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Copies everything `from` holds, from its start, to `to` at its current
// offset.
bool CopyContents(int from, int to) {
  char chunk[65536];
  off_t at = 0;
  while (true) {
    ssize_t n = ::pread(from, chunk, sizeof(chunk), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(to, std::string_view(chunk, static_cast<std::size_t>(n)))) {
      return false;
    }
    at += n;
  }
}

mode_t CurrentUmask() {
  mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The names of the extended attributes of `fd` (ACLs among them); nullopt
// when they cannot be listed. A file system without them lists none.
std::optional<std::vector<std::string>> AttributeNames(int fd) {
  std::vector<char> buffer;
  while (true) {
    ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) return std::vector<std::string>();
      return std::nullopt;
    }
    buffer.resize(static_cast<std::size_t>(size));
    size = ::flistxattr(fd, buffer.data(), buffer.size());
    if (size >= 0) {
      buffer.resize(static_cast<std::size_t>(size));
      break;
    }
    if (errno != ERANGE) return std::nullopt;  // grew meanwhile: ask again
  }
  std::vector<std::string> names;
  for (std::size_t at = 0; at < buffer.size();) {
    std::string name(buffer.data() + at);
    at += name.size() + 1;
    names.push_back(std::move(name));
  }
  return names;
}

// Gives `to` exactly the extended attributes of `from`; false when one
// cannot be read or set.
bool CopyAttributes(int from, int to) {
  auto names = AttributeNames(from);
  auto present = AttributeNames(to);
  if (!names || !present) return false;
  for (const std::string& name : *present) {
    bool wanted = false;
    for (const std::string& n : *names) wanted = wanted || n == name;
    if (!wanted && ::fremovexattr(to, name.c_str()) != 0) return false;
  }
  for (const std::string& name : *names) {
    ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    std::vector<char> value(static_cast<std::size_t>(size));
    size = ::fgetxattr(from, name.c_str(), value.data(), value.size());
    if (size < 0) return false;
    if (::fsetxattr(to, name.c_str(), value.data(),
                    static_cast<std::size_t>(size), 0) != 0) {
      return false;
    }
  }
  return true;
}

// A fresh, empty file in `folder` named after `name`, for a temporary copy;
// -1 when it cannot be made. The name must fit where the target's name fits
// (255 bytes), so a long name is shortened in it.
int MakeTemporary(const std::string& folder, const std::string& name,
                  std::string& temp) {
  constexpr std::size_t kLongestName = 255;
  temp = folder + "." + name.substr(0, kLongestName - 8) + ".XXXXXX";
  if (temp.size() >= PATH_MAX) return -1;
  return ::mkstemp(temp.data());
}

void SyncFolder(const std::string& folder) {
  int dir_fd = ::open(folder.empty() ? "." : folder.c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
}

using Produce = std::function<bool(const ContentSink&)>;

// Hands the contents to `fd` as they are made; their length in `written`.
bool WriteProduced(int fd, const Produce& produce, off_t& written) {
  written = 0;
  return produce([&](std::string_view piece) {
    if (!WriteAll(fd, piece)) return false;
    written += static_cast<off_t>(piece.size());
    return true;
  });
}

bool Overwrite(int fd, const Produce& produce) {
  off_t written = 0;
  return ::lseek(fd, 0, SEEK_SET) == 0 && WriteProduced(fd, produce, written) &&
         ::ftruncate(fd, written) == 0 && ::fsync(fd) == 0;
}

// Rewrites the file `target` (open as `source`) in its own inode, so its
// owner, links and attributes stay: the old contents go to a backup beside
// it first, which is removed once the new bytes are on disk. When the
// overwrite fails the old contents are put back; if even that fails the
// backup stays, so nothing is lost.
bool WriteInPlace(const std::string& target, const std::string& folder,
                  const std::string& name, int source, const Produce& produce) {
  std::string backup;
  int backup_fd = MakeTemporary(folder, name, backup);
  if (backup_fd < 0) return false;
  bool saved = CopyContents(source, backup_fd) && ::fsync(backup_fd) == 0;
  if (!saved) {
    ::close(backup_fd);
    ::unlink(backup.c_str());
    return false;
  }
  SyncFolder(folder);

  int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat opened {};
  struct stat original {};
  bool same =
      fd >= 0 && ::fstat(fd, &opened) == 0 && ::fstat(source, &original) == 0 &&
      opened.st_dev == original.st_dev && opened.st_ino == original.st_ino;
  bool ok = same && Overwrite(fd, produce);
  bool restored = ok;
  if (same && !ok) {
    // Put the old contents back from the backup.
    restored = ::lseek(fd, 0, SEEK_SET) == 0 && CopyContents(backup_fd, fd);
    off_t old_size = ::lseek(backup_fd, 0, SEEK_END);
    restored = restored && old_size >= 0 && ::ftruncate(fd, old_size) == 0 &&
               ::fsync(fd) == 0;
  }
  if (!same) restored = true;  // the target was never touched
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  ::close(backup_fd);
  if (restored) ::unlink(backup.c_str());
  return ok;
}

}  // namespace

bool IsWriteProtected(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  // A file nobody may write was made read-only on purpose; root, whom the
  // kernel lets write anything, honours that too.
  if ((info.st_mode & 0222) == 0) return true;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
         errno == EACCES;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  return WriteFileAtomicallyFrom(
      path, [bytes](const ContentSink& sink) { return sink(bytes); });
}

bool WriteFileAtomicallyFrom(const std::string& path, const Produce& produce) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;

  // Replace the file a link points at, not the link itself.
  std::string target = path;
  struct stat link_info {};
  if (::lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return false;
    target = real;
    std::free(real);
  }

  std::string::size_type slash = target.rfind('/');
  std::string folder =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string name =
      slash == std::string::npos ? target : target.substr(slash + 1);

  // O_NONBLOCK: a named pipe put in the file's place must not stall us.
  int source = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (source >= 0) {
    if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode) ||
        IsWriteProtected(target)) {
      ::close(source);
      return false;
    }
  } else if (errno != ENOENT) {
    return false;
  }
  const mode_t mode =
      source >= 0 ? info.st_mode & 07777 : 0666 & ~CurrentUmask();

  // A file with other names must change under all of them.
  if (source >= 0 && info.st_nlink > 1) {
    bool ok = WriteInPlace(target, folder, name, source, produce);
    ::close(source);
    return ok;
  }

  std::string temp;
  int fd = MakeTemporary(folder, name, temp);
  if (fd < 0) {
    if (source >= 0) ::close(source);
    return false;
  }
  off_t written = 0;
  bool ok = WriteProduced(fd, produce, written);
  // The new file must carry the old one's owner, group and attributes
  // (ACLs among them); where it cannot, the old inode is rewritten instead.
  bool like_old = true;
  if (ok && source >= 0) {
    struct stat made {};
    like_old = ::fstat(fd, &made) == 0;
    if (like_old &&
        (made.st_uid != info.st_uid || made.st_gid != info.st_gid)) {
      like_old = ::fchown(fd, info.st_uid, info.st_gid) == 0;
    }
    like_old =
        like_old && ::fchmod(fd, mode) == 0 && CopyAttributes(source, fd);
  } else if (ok) {
    ok = ::fchmod(fd, mode) == 0;
  }
  if (!like_old) {
    ::close(fd);
    ::unlink(temp.c_str());
    ok = ok && WriteInPlace(target, folder, name, source, produce);
    ::close(source);
    return ok;
  }
  if (source >= 0) ::close(source);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a failure here loses nothing.
  SyncFolder(folder);
  return true;
}

}  // namespace skeinly::platform
