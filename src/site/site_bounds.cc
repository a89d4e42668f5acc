#include "site/site_bounds.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/real_path.h"

namespace skeinly::site {

namespace {

std::atomic<std::uint64_t> next_generation{1};

// The folders a thread met last, so the many references of a folder's
// documents take no lock: enough slots for every folder a reference climbs
// to ("../f1/", "../f2/", ...) from a site of hundreds of folders.
struct Memo {
  std::uint64_t generation = 0;
  std::size_t hash = 0;
  std::string text;
  const void* folder = nullptr;
};
constexpr std::size_t kMemoSlots = 1024;

}  // namespace

SiteBounds::SiteBounds(const std::string& root, const SiteTree& tree)
    : real_root_(tree.real_root), generation_(next_generation++) {
  // The walk's folders reached without a link (a folder comes after the
  // one it was found in): each is known under its path as walked and under
  // its real one, so neither is ever asked.
  scan::TextMap<const SiteFolder*> real;  // by relative path
  for (const SiteFolder& folder : tree.folders) {
    if (!folder.relative.empty()) {
      std::string_view relative(folder.relative);
      relative.remove_suffix(1);
      const std::size_t slash = relative.rfind('/');
      const std::size_t name_at =
          slash == std::string_view::npos ? 0 : slash + 1;
      auto up = real.find(relative.substr(0, name_at));
      if (up == real.end() ||
          std::binary_search(up->second->links.begin(), up->second->links.end(),
                             relative.substr(name_at))) {
        continue;
      }
    }
    real.emplace(folder.relative, &folder);
    const Folder known{real_root_ + folder.relative, 0, &folder};
    for (const std::string& text : {root + folder.relative, known.real}) {
      walked_.emplace(text, known);
    }
  }
}

SiteBounds::~SiteBounds() = default;

const SiteBounds::Folder& SiteBounds::FolderAt(std::string_view text) const {
  const std::size_t hash = std::hash<std::string_view>{}(text);
  thread_local std::array<Memo, kMemoSlots> memo;
  Memo& slot = memo[hash % kMemoSlots];
  if (slot.generation == generation_ && slot.hash == hash &&
      slot.text == text) {
    return *static_cast<const Folder*>(slot.folder);
  }
  const Folder& folder = FindOrAdd(text, hash);
  slot.generation = generation_;
  slot.hash = hash;
  slot.text.assign(text);
  slot.folder = &folder;
  return folder;
}

const SiteBounds::Folder& SiteBounds::FindOrAdd(std::string_view text,
                                                std::size_t hash) const {
  if (const Folder* known = Known(text)) return *known;
  Shard& shard = shards_[hash % kShards];
  {
    std::shared_lock<std::shared_mutex> lock(shard.mutex);
    auto known = shard.folders.find(text);
    if (known != shard.folders.end()) return known->second;
  }
  // A way through the walk's folders ("f1/../f2/") is found again each time
  // a thread's memo misses it, never kept: a site's folders would keep a
  // square of them.
  if (const Folder* known = ThroughWalkedFolders(text)) return *known;
  Folder folder;
  platform::RealPath real = platform::FollowLinks(std::string(text));
  folder.error = real.error;
  folder.real = std::move(real.path);
  if (!folder.real.ends_with('/')) folder.real += '/';
  if (folder.real != text) {
    // A folder the walk read, reached another way.
    if (const Folder* known = Known(folder.real)) folder.walked = known->walked;
  }
  std::unique_lock<std::shared_mutex> lock(shard.mutex);
  // Entries are never removed or moved: the reference stays good.
  return shard.folders.emplace(std::string(text), std::move(folder))
      .first->second;
}

const SiteBounds::Folder* SiteBounds::Known(std::string_view text) const {
  auto known = walked_.find(text);
  return known == walked_.end() ? nullptr : &known->second;
}

const SiteBounds::Folder* SiteBounds::ThroughWalkedFolders(
    std::string_view text) const {
  // From the top folder down, name by name, each a folder the walk read
  // (reached without a link) and no link: then the kernel goes where the
  // text says, and nothing needs to be asked.
  const Folder* at = Known(real_root_);
  if (at == nullptr || at->walked == nullptr) return nullptr;
  const std::size_t top = at->walked->path.size();
  if (!text.starts_with(at->walked->path)) return nullptr;
  std::string real = real_root_;
  std::size_t pos = top;
  while (pos < text.size()) {
    std::size_t slash = text.find('/', pos);
    if (slash == std::string_view::npos) slash = text.size();
    const std::string_view name = text.substr(pos, slash - pos);
    pos = slash + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // Above the site folder the walk read nothing.
      if (real.size() <= real_root_.size()) return nullptr;
      real.pop_back();
      real.resize(real.rfind('/') + 1);
    } else {
      const std::vector<std::string>& links = at->walked->links;
      if (std::binary_search(links.begin(), links.end(), name)) return nullptr;
      real.append(name);
      real += '/';
    }
    at = Known(real);
    if (at == nullptr || at->walked == nullptr) return nullptr;
  }
  return at;
}

SiteBounds::Location SiteBounds::Locate(std::string_view path) const {
  // The kernel takes no longer path, whatever it holds.
  if (path.size() >= PATH_MAX) return {Where::kUnresolved, {}, ENAMETOOLONG};
  if (!path.starts_with('/')) return {Where::kUnresolved, {}, EINVAL};
  const std::size_t slash = path.rfind('/');
  std::string_view name = path.substr(slash + 1);
  std::string_view folder_text = path.substr(0, slash + 1);
  // Reused by each call of this thread: the common case allocates nothing.
  thread_local std::string own_text;
  if (name == "." || name == "..") {
    // The path names a folder.
    own_text.assign(path);
    own_text += '/';
    folder_text = own_text;
    name = {};
  }
  const Folder& folder = FolderAt(folder_text);
  if (folder.error != 0) return {Where::kUnresolved, {}, folder.error};
  if (!folder.real.starts_with(real_root_)) {
    // A name of a folder outside is outside too (nothing there is asked),
    // but for the site folder itself, seen from the folder above it.
    std::string candidate = folder.real;
    if (name.empty()) {
      if (candidate.size() > 1) candidate.pop_back();
    } else {
      candidate += name;
    }
    if (LiesWithin(real_root_, candidate)) return {};
    return {Where::kOutside, std::move(candidate), 0};
  }
  if (name.empty()) return {};
  bool link = false;
  if (folder.walked != nullptr) {
    const std::vector<std::string>& links = folder.walked->links;
    link =
        !links.empty() && std::binary_search(links.begin(), links.end(), name);
  } else {
    int error = 0;
    link = platform::IsLinkAt(folder.real + std::string(name), error);
    if (error != 0 && error != ENOENT && error != ENOTDIR) {
      return {Where::kUnresolved, {}, error};
    }
  }
  if (!link) return {};
  platform::RealPath target =
      platform::FollowLinks(folder.real + std::string(name));
  if (target.error != 0) return {Where::kUnresolved, {}, target.error};
  if (LiesWithin(real_root_, target.path)) return {};
  return {Where::kOutside, std::move(target.path), 0};
}

bool SiteBounds::NotListed(std::string_view path) const {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view name = path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return false;
  const Folder& folder = FolderAt(path.substr(0, slash + 1));
  if (folder.error != 0 || folder.walked == nullptr) return false;
  const std::vector<std::string>& listing = folder.walked->listing;
  return !std::binary_search(listing.begin(), listing.end(), name);
}

}  // namespace skeinly::site
