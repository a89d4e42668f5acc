#ifndef SKEINLY_SITE_SITE_BOUNDS_H_
#define SKEINLY_SITE_SITE_BOUNDS_H_

#include <array>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "scan/text_map.h"
#include "site/site_walk.h"

namespace skeinly::site {

// Where a path of the site check leads once the kernel has followed every
// symbolic link on its way: inside the site folder, outside it, or nowhere
// the system can tell. A path through folders the walk read, whose listings
// say which names are links, costs no query of the disk; any other folder
// on the way is asked once. Safe from several threads at once.
class SiteBounds {
 public:
  enum class Where { kInside, kOutside, kUnresolved };
  struct Location {
    Where where = Where::kInside;
    // kOutside: where the path leads, absolute.
    std::string target;
    // kUnresolved: why not, as an errno value.
    int error = 0;
  };

  // `root` is the site folder as walked (absolute, ending in "/"); `tree`
  // is its walk, kept while this lives.
  SiteBounds(const std::string& root, const SiteTree& tree);
  ~SiteBounds();

  // Where the absolute `path` leads (".." and "." in it taken as the kernel
  // takes them). A path too long for the system is kUnresolved; a name on
  // the way that does not exist holds no link, so a missing file is inside
  // or outside as the folders before it are.
  Location Locate(std::string_view path) const;

  bool Inside(std::string_view path) const {
    return Locate(path).where == Where::kInside;
  }

  // True when `path` names a file of a folder the walk read (reached
  // without a link) that its listing does not hold: it is missing, and
  // nothing needs to be asked.
  bool NotListed(std::string_view path) const;

 private:
  // A folder as the kernel reaches it.
  struct Folder {
    std::string real;  // canonical, ending in "/"
    int error = 0;     // as RealPath::error
    // The walk's folder at `real` (reached without a link), else null.
    const SiteFolder* walked = nullptr;
  };
  static constexpr std::size_t kShards = 16;
  struct Shard {
    std::shared_mutex mutex;
    scan::TextMap<Folder> folders;  // by the folder's text, ending in "/"
  };

  // The folder `text` (ending in "/") leads to, asked of the disk once;
  // kept while this lives.
  const Folder& FolderAt(std::string_view text) const;
  // The folder the walk read (reached without a link) at `text`, its real
  // path or its path as walked; else null.
  const Folder* Known(std::string_view text) const;
  // The folder `text` leads to when its way from the site folder passes
  // only through folders the walk read and no link; else null.
  const Folder* ThroughWalkedFolders(std::string_view text) const;
  // As FolderAt, past the thread's memo; `hash` is the text's.
  const Folder& FindOrAdd(std::string_view text, std::size_t hash) const;

  const std::string real_root_;
  // Tells this object's entries in a thread's memo of folders from those
  // of an earlier one at the same address.
  const std::uint64_t generation_;
  // The walk's folders, written only by the constructor: read without a
  // lock.
  scan::TextMap<Folder> walked_;
  // Every other folder asked of the disk.
  mutable std::array<Shard, kShards> shards_;
};

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_SITE_BOUNDS_H_
