#include "site/site_walk.h"

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "platform/ascii.h"
#include "platform/folder_identity.h"
#include "platform/real_path.h"
#include "scan/file_pattern.h"
#include "scan/html_references.h"
#include "scan/text_buffer.h"
#include "site/run_parallel.h"

namespace skeinly::site {

namespace {

constexpr std::string_view kPictureExtensions[] = {
    ".gif", ".jpg",  ".jpeg", ".png", ".bmp",
    ".svg", ".webp", ".ico",  ".tif", ".tiff"};

}  // namespace

namespace {

// MatchesSiteGlob for `glob` without its final "/", from path[p] and
// glob[g] on. Recursion only at "**", which holds every "/": a glob has
// few of them.
bool GlobFrom(std::string_view path, std::size_t p, std::string_view glob,
              std::size_t g) {
  while (g < glob.size()) {
    const char c = glob[g];
    if (c == '*' && g + 1 < glob.size() && glob[g + 1] == '*') {
      std::size_t after = g + 2;
      // "a/**/b" also matches "a/b".
      if (after < glob.size() && glob[after] == '/' &&
          GlobFrom(path, p, glob, after + 1)) {
        return true;
      }
      for (std::size_t q = p; q <= path.size(); ++q) {
        if (GlobFrom(path, q, glob, after)) return true;
      }
      return false;
    }
    if (c == '*') {
      for (std::size_t q = p; q <= path.size(); ++q) {
        if (GlobFrom(path, q, glob, g + 1)) return true;
        if (q < path.size() && path[q] == '/') break;
      }
      return false;
    }
    if (p >= path.size()) return false;
    if (c == '?' ? path[p] == '/' : path[p] != c) return false;
    ++p;
    ++g;
  }
  return p == path.size();
}

}  // namespace

bool MatchesSiteGlob(std::string_view path, bool folder,
                     std::string_view glob) {
  if (glob.ends_with('/')) {
    if (!folder) return false;
    glob.remove_suffix(1);
  }
  const bool anchored = glob.starts_with('/');
  if (anchored) glob.remove_prefix(1);
  if (glob.empty()) return false;
  if (!anchored && glob.find('/') == std::string_view::npos) {
    path = path.substr(path.rfind('/') + 1);
  }
  return GlobFrom(path, 0, glob, 0);
}

const std::vector<std::string>& SiteSelection::DefaultDocuments() {
  static const std::vector<std::string> patterns = {"*.html", "*.htm",
                                                    "*.xhtml", "*.shtml"};
  return patterns;
}

SiteSelection::SiteSelection() : documents_(DefaultDocuments()) {}

SiteSelection::SiteSelection(std::vector<std::string> documents,
                             std::vector<std::string> exclude,
                             std::string prefix)
    : documents_(std::move(documents)),
      exclude_(std::move(exclude)),
      prefix_(std::move(prefix)) {}

bool SiteSelection::IsDocument(std::string_view name) const {
  for (const std::string& pattern : documents_) {
    if (scan::MatchesFilePattern(name, pattern)) return true;
  }
  return false;
}

bool SiteSelection::Excluded(std::string_view relative, bool folder) const {
  if (exclude_.empty()) return false;
  const std::string path = prefix_ + std::string(relative);
  for (const std::string& glob : exclude_) {
    if (MatchesSiteGlob(path, folder, glob)) return true;
  }
  return false;
}

bool IsDocumentName(std::string_view name) {
  static const SiteSelection defaults;
  return defaults.IsDocument(name);
}

bool LiesWithin(std::string_view real_root, std::string_view path) {
  return path.starts_with(real_root) ||
         (path.size() + 1 == real_root.size() && real_root.starts_with(path));
}

bool IsPictureName(std::string_view name) {
  for (std::string_view extension : kPictureExtensions) {
    if (name.size() > extension.size() &&
        platform::EqualsIgnoringCase(
            name.substr(name.size() - extension.size()), extension)) {
      return true;
    }
  }
  return false;
}

namespace {

// One folder of the walk, read by whichever thread takes it first.
struct FolderRead {
  std::string relative;
  enum State { kWaiting, kTaken, kDone };
  std::atomic<int> state{kWaiting};
  std::optional<platform::FolderIdentity> identity;
  bool readable = false;
  SiteFolder folder;
  std::vector<std::string> subfolders;  // in name order
  bool linked = false;                  // some subfolder is a symbolic link
  std::vector<LeavingLink> leaving;     // in name order

  bool Take() {
    int expected = kWaiting;
    return state.compare_exchange_strong(expected, kTaken);
  }
};

// Where the walk reads: the site folder as given, and as the kernel finds
// it.
struct Roots {
  const std::string& root;
  const std::string& real;
  const SiteSelection& selection;
};

void Read(const Roots& roots, platform::FolderReader& reader, bool with_stamps,
          FolderRead& read) {
  const std::string& root = roots.root;
  const std::string path = root + read.relative;
  read.identity = platform::IdentifyFolder(path);
  bool stamped = false;
  std::optional<std::vector<platform::FolderEntry>> entries =
      with_stamps ? reader.ReadFolderWithStamps(path, stamped)
                  : reader.ReadFolder(path);
  if (!entries) return;
  read.readable = true;
  SiteFolder& folder = read.folder;
  folder.path = path;
  folder.relative = read.relative;
  std::sort(entries->begin(), entries->end(),
            [](const platform::FolderEntry& a, const platform::FolderEntry& b) {
              return a.name < b.name;
            });
  folder.listing.reserve(entries->size());
  if (stamped) folder.stamps.reserve(entries->size());
  for (platform::FolderEntry& entry : *entries) {
    folder.listing.push_back(entry.name);
    if (stamped) folder.stamps.push_back(entry.stamp);
    if (entry.link) folder.links.push_back(entry.name);
    if (entry.hidden) continue;
    if (entry.link) {
      // Through a linked folder, ".." leads elsewhere than its text says,
      // whether the folder is walked or not.
      if (entry.is_folder) read.linked = true;
      platform::RealPath target = platform::FollowLinks(path + entry.name);
      if (!LiesWithin(roots.real, target.path)) {
        read.leaving.push_back(
            {read.relative + entry.name + (entry.is_folder ? "/" : ""),
             std::move(target.path)});
        continue;
      }
    }
    if (roots.selection.Excluded(read.relative + entry.name, entry.is_folder)) {
      continue;
    }
    if (entry.is_folder) {
      read.subfolders.push_back(std::move(entry.name));
    } else if (roots.selection.IsDocument(entry.name) ||
               scan::IsStyleSheetName(entry.name)) {
      folder.documents.push_back(std::move(entry.name));
    } else if (IsPictureName(entry.name)) {
      folder.pictures.push_back(std::move(entry.name));
    }
  }
  std::sort(folder.documents.begin(), folder.documents.end(),
            [](const std::string& a, const std::string& b) {
              return scan::NameLessIgnoringCase(a, b);
            });
}

// Threads that read the folders the walk has met ahead of it, newest
// first (the walk takes the newest next).
class ReadAhead {
 public:
  ReadAhead(int helpers, const Roots& roots, platform::FolderReader& reader,
            bool with_stamps, const std::atomic<bool>& cancel)
      : roots_(roots),
        reader_(reader),
        with_stamps_(with_stamps),
        any_helper_(helpers > 0),
        helpers_(helpers) {
    for (int i = 0; i < helpers; ++i) {
      WorkerThreads::Shared().Start([this, &cancel] {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
          more_.wait(lock, [this] { return finished_ || !waiting_.empty(); });
          if (finished_) break;
          if (cancel.load(std::memory_order_relaxed)) {
            waiting_.pop_back();
            continue;
          }
          ReadNewest(lock);
        }
        if (--helpers_ == 0) done_.notify_all();
      });
    }
  }

  ~ReadAhead() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_ = true;
    more_.notify_all();
    done_.wait(lock, [this] { return helpers_ == 0; });
  }

  // Offers `reads` (the last is read first) to the helpers.
  void Offer(const std::vector<FolderRead*>& reads) {
    if (!any_helper_) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_.insert(waiting_.end(), reads.begin(), reads.end());
    }
    more_.notify_all();
  }

  // Reads `read` here unless a helper has taken it; while a helper reads
  // it, reads others that wait.
  void Finish(FolderRead& read) {
    if (read.Take()) {
      Read(roots_, reader_, with_stamps_, read);
      read.state = FolderRead::kDone;
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    while (read.state != FolderRead::kDone) {
      if (waiting_.empty()) {
        done_.wait(lock);
        continue;
      }
      ReadNewest(lock);
    }
  }

 private:
  // With `lock` held and a read waiting: takes the newest and, unless
  // another thread has it, reads it with the lock released and says it is
  // done.
  void ReadNewest(std::unique_lock<std::mutex>& lock) {
    FolderRead* read = waiting_.back();
    waiting_.pop_back();
    if (!read->Take()) return;
    lock.unlock();
    Read(roots_, reader_, with_stamps_, *read);
    lock.lock();
    read->state = FolderRead::kDone;
    done_.notify_all();
  }

  const Roots roots_;
  platform::FolderReader& reader_;
  const bool with_stamps_;
  const bool any_helper_;
  std::mutex mutex_;
  std::condition_variable more_;
  std::condition_variable done_;
  std::vector<FolderRead*> waiting_;
  bool finished_ = false;
  // The helpers still running, counted down with `mutex_` held as each
  // ends.
  int helpers_;
};

}  // namespace

SiteTree WalkSite(const std::string& root, platform::FolderReader& reader,
                  const std::atomic<bool>& cancel,
                  const std::function<void(const std::string&)>& on_folder,
                  const WalkOptions& options) {
  SiteTree tree;
  tree.real_root = platform::FollowLinks(root).path;
  if (!tree.real_root.ends_with('/')) tree.real_root += '/';
  static const SiteSelection defaults;
  const Roots roots{
      root, tree.real_root,
      options.selection != nullptr ? *options.selection : defaults};
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  // Every folder met, kept until the helpers are gone.
  std::vector<std::unique_ptr<FolderRead>> met;
  ReadAhead ahead(std::max(0, options.jobs - 1), roots, reader, options.stamps,
                  cancel);
  // Depth first with an explicit stack (a deep tree must not overflow the
  // call stack); children are pushed in reverse name order so they are
  // visited in name order.
  met.push_back(std::make_unique<FolderRead>());
  std::vector<FolderRead*> stack = {met.back().get()};
  std::vector<FolderRead*> children;
  while (!stack.empty() && !cancel.load(std::memory_order_relaxed)) {
    FolderRead& read = *stack.back();
    stack.pop_back();
    ahead.Finish(read);
    const bool top = read.relative.empty();
    if (read.identity &&
        !seen.insert({read.identity->device, read.identity->inode}).second) {
      continue;
    }
    if (on_folder) on_folder(root + read.relative);
    if (!read.readable) {
      if (!top) tree.unreadable.push_back(read.relative);
      continue;
    }
    if (top) tree.readable = true;
    if (read.linked) tree.linked_folders = true;
    tree.leaving.insert(tree.leaving.end(),
                        std::make_move_iterator(read.leaving.begin()),
                        std::make_move_iterator(read.leaving.end()));
    children.clear();
    for (auto name = read.subfolders.rbegin(); name != read.subfolders.rend();
         ++name) {
      met.push_back(std::make_unique<FolderRead>());
      met.back()->relative = read.relative + *name + "/";
      children.push_back(met.back().get());
    }
    stack.insert(stack.end(), children.begin(), children.end());
    ahead.Offer(children);
    tree.folders.push_back(std::move(read.folder));
  }
  return tree;
}

}  // namespace skeinly::site
