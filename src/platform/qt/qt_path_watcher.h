#ifndef SKEINLY_PLATFORM_QT_QT_PATH_WATCHER_H_
#define SKEINLY_PLATFORM_QT_QT_PATH_WATCHER_H_

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <QObject>

class QSocketNotifier;

namespace skeinly::platform {

// Tells of changes to folders and files named by their bytes, as the kernel
// reports them (inotify) on Qt's event loop: a folder's entries made,
// removed, renamed or given other attributes; a file written or given other
// attributes. A path is watched as its bytes stand, so a folder named in
// another encoding than UTF-8 is watched like any other (Qt's own watcher
// takes paths as text and cannot name such a folder).
//
// A watched path that is removed or renamed away is told once more and then
// no longer watched: it is gone from Paths(), and Add() must be called again
// for whatever has taken its place. Two paths of one folder (through a
// symbolic link) are each told of its changes.
class QtPathWatcher : public QObject {
 public:
  // `changed` gets the path as it was given to Add.
  explicit QtPathWatcher(std::function<void(const std::string& path)> changed,
                         QObject* parent = nullptr);
  ~QtPathWatcher() override;

  QtPathWatcher(const QtPathWatcher&) = delete;
  QtPathWatcher& operator=(const QtPathWatcher&) = delete;

  // Watches the folder or file `path` from now on; true when it is watched
  // (also when it was already), false when it cannot be: it does not exist,
  // may not be read, or the system's limit of watches is reached.
  bool Add(const std::string& path);
  // Stops watching `path`; nothing when it is not watched.
  void Remove(const std::string& path);
  // The paths watched now.
  const std::set<std::string>& Paths() const { return paths_; }

 private:
  void ReadEvents();
  void Forget(int watch);

  std::function<void(const std::string&)> changed_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::set<std::string> paths_;
  std::map<std::string, int> watch_of_;
  // The kernel gives one watch per inode, so several paths can share one.
  std::map<int, std::set<std::string>> paths_of_;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_QT_QT_PATH_WATCHER_H_
