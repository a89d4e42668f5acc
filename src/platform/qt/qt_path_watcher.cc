#include "platform/qt/qt_path_watcher.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skeinly::platform {
namespace {

// A folder's listing: entries made, removed, renamed in or out, or given
// other attributes; and the folder itself going.
constexpr std::uint32_t kFolderEvents =
    IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
    IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A file's contents or attributes, and the file itself going.
constexpr std::uint32_t kFileEvents =
    IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// After these the kernel has dropped the watch (or is about to).
constexpr std::uint32_t kWatchEnds =
    IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

}  // namespace

QtPathWatcher::QtPathWatcher(std::function<void(const std::string&)> changed,
                             QObject* parent)
    : QObject(parent),
      changed_(std::move(changed)),
      fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this,
          &QtPathWatcher::ReadEvents);
}

QtPathWatcher::~QtPathWatcher() {
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

bool QtPathWatcher::Add(const std::string& path) {
  if (paths_.contains(path)) return true;
  struct stat info {};
  if (fd_ < 0 || ::stat(path.c_str(), &info) != 0) return false;
  const std::uint32_t events =
      S_ISDIR(info.st_mode) ? kFolderEvents : kFileEvents;
  const int watch = inotify_add_watch(fd_, path.c_str(), events);
  if (watch < 0) return false;
  paths_.insert(path);
  watch_of_[path] = watch;
  paths_of_[watch].insert(path);
  return true;
}

void QtPathWatcher::Remove(const std::string& path) {
  const auto it = watch_of_.find(path);
  if (it == watch_of_.end()) return;
  const int watch = it->second;
  watch_of_.erase(it);
  paths_.erase(path);
  std::set<std::string>& sharing = paths_of_[watch];
  sharing.erase(path);
  if (sharing.empty()) {
    paths_of_.erase(watch);
    inotify_rm_watch(fd_, watch);
  }
}

void QtPathWatcher::Forget(int watch) {
  const auto it = paths_of_.find(watch);
  if (it == paths_of_.end()) return;
  for (const std::string& path : it->second) {
    watch_of_.erase(path);
    paths_.erase(path);
  }
  paths_of_.erase(it);
  // The kernel may have dropped it already; then this fails harmlessly.
  inotify_rm_watch(fd_, watch);
}

void QtPathWatcher::ReadEvents() {
  // Each path is told once per batch, after the watches are brought up to
  // date, so `changed_` may add and remove paths.
  std::vector<std::string> told;
  std::set<std::string> seen;
  auto tell = [&](const std::set<std::string>& paths) {
    for (const std::string& path : paths) {
      if (seen.insert(path).second) told.push_back(path);
    }
  };
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      at += static_cast<ssize_t>(sizeof event + event.len);
      if (event.mask & IN_Q_OVERFLOW) {
        // Events were lost: any path may have changed.
        tell(paths_);
        continue;
      }
      const auto it = paths_of_.find(event.wd);
      if (it == paths_of_.end()) continue;  // removed meanwhile
      tell(it->second);
      if (event.mask & kWatchEnds) Forget(event.wd);
    }
  }
  for (const std::string& path : told) changed_(path);
}

}  // namespace skeinly::platform
