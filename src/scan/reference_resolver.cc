#include "scan/reference_resolver.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/ascii.h"
#include "scan/path_rules.h"
#include "scan/text_map.h"

namespace skeinly::scan {

namespace {

// Folders differing in letter case only (images/ and Images/) are tried in
// turn, so the one holding the file is taken; a few at most, so that a
// pathological tree cannot make one reference expensive.
constexpr std::size_t kMaxCandidates = 4;

// Per reference, the most other letter cases tried after a first choice
// failed, and the most climbs above the resolved folders that read a
// listing: enough for any real site, and a bound on the work a reference
// written against the resolver can cause, which stays linear in its length.
constexpr std::size_t kMaxAlternatives = 16;
constexpr std::size_t kMaxClimbs = 16;

// A path longer than any file's is joined as written without a listing.
constexpr std::size_t kLongestPath = kLongestFilePath;

// Appends names[i..] to `result`, "/" between them.
void AppendAsWritten(std::string& result,
                     const std::vector<std::string_view>& names,
                     std::size_t i) {
  for (; i < names.size(); ++i) {
    result += names[i];
    if (i + 1 < names.size()) result += '/';
  }
}

}  // namespace

MatchOrder::MatchOrder(const std::vector<std::string>& names) {
  // Each name's run found by its upper-case text, then the runs laid out
  // one after the other: a listing is grouped in linear time, and only the
  // few names of one run are sorted.
  std::vector<std::uint32_t> run_of;
  run_of.reserve(names.size());
  std::vector<std::uint32_t> sizes;
  std::string upper;
  for (const std::string& name : names) {
    upper.assign(name);
    for (char& c : upper) c = platform::UpperAscii(c);
    std::ptrdiff_t at = runs_.Find(upper);
    if (at < 0) {
      at = static_cast<std::ptrdiff_t>(runs_.Add(upper, Run{0, 0}));
      sizes.push_back(0);
    }
    run_of.push_back(static_cast<std::uint32_t>(at));
    ++sizes[static_cast<std::size_t>(at)];
  }
  std::uint32_t first = 0;
  for (std::size_t r = 0; r < sizes.size(); ++r) {
    runs_.At(r) = Run{first, first};
    first += sizes[r];
  }
  order_.resize(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    order_[runs_.At(run_of[i]).last++] = &names[i];
  }
  for (std::size_t r = 0; r < sizes.size(); ++r) {
    const Run& run = runs_.At(r);
    if (run.last - run.first > 1) {
      std::sort(
          order_.begin() + run.first, order_.begin() + run.last,
          [](const std::string* a, const std::string* b) { return *a < *b; });
    }
  }
}

std::span<const std::string* const> MatchOrder::Group(
    std::string_view name, std::string& scratch) const {
  scratch.assign(name);
  for (char& c : scratch) c = platform::UpperAscii(c);
  const std::ptrdiff_t at = runs_.Find(scratch);
  if (at < 0) return {};
  const Run& run = runs_.At(static_cast<std::size_t>(at));
  return {order_.data() + run.first, run.last - run.first};
}

void SortedListings::Add(const std::string& path,
                         const std::vector<std::string>& names) {
  auto added = std::make_unique<Added>();
  added->names = &names;
  listings_.insert_or_assign(path, std::move(added));
}

const MatchOrder* SortedListings::Find(std::string_view path) const {
  std::string normalized;
  if (!text_root_.empty() && path.starts_with(text_root_)) {
    std::vector<std::string_view> names;
    AppendPathNames(path.substr(text_root_.size()), names);
    int depth = 0;
    for (std::string_view name : names) {
      depth += name == ".." ? -1 : 1;
      if (depth < 0) break;
    }
    if (depth >= 0) {
      NormalizePathInto(path, normalized);
      if (path.ends_with('/')) normalized += '/';
      path = normalized;
    }
  }
  auto at = listings_.find(path);
  if (at == listings_.end()) return nullptr;
  Added& added = *at->second;
  std::call_once(added.once, [&] { added.order.emplace(*added.names); });
  return &*added.order;
}

struct ReferenceResolver::Listing {
  // Every name, in matching order: those of `own`, or of a SortedListings.
  const MatchOrder* names = nullptr;
  std::vector<std::string> own;
  std::optional<MatchOrder> own_order;
  // Listings of subfolders, by real name, read on first use; a null entry
  // is a subfolder that cannot be listed.
  TextMap<std::unique_ptr<Listing>> children;
  // The listing this one was reached from as a child, so that ".." after a
  // matched name goes back to it instead of listing a new path.
  Listing* parent = nullptr;
};

ReferenceResolver::ReferenceResolver(platform::FileSystem& fs) : fs_(fs) {}
ReferenceResolver::ReferenceResolver(platform::FileSystem& fs,
                                     const SortedListings* sorted)
    : fs_(fs), sorted_(sorted) {}
ReferenceResolver::~ReferenceResolver() = default;

std::unique_ptr<ReferenceResolver::Listing> ReferenceResolver::ReadListing(
    const std::string& path) {
  auto listing = std::make_unique<Listing>();
  if (sorted_ != nullptr) {
    listing->names = sorted_->Find(path);
    if (listing->names != nullptr) return listing;
  }
  std::optional<std::vector<std::string>> names = fs_.ListFolder(path);
  if (!names) return nullptr;
  listing->own = std::move(*names);
  listing->own.shrink_to_fit();
  listing->names = &listing->own_order.emplace(listing->own);
  return listing;
}

ReferenceResolver::Listing* ReferenceResolver::FolderListing(
    const std::string& path) {
  // A reference starts in the document's folder and often climbs to its
  // parent ("../x/"): both stay at hand.
  for (std::size_t k = 0; k < kRecentListings; ++k) {
    if (recent_[k].listing != nullptr && path == recent_[k].path) {
      return recent_[k].listing;
    }
  }
  auto cached = listings_.find(path);
  if (cached == listings_.end()) {
    // An unreadable folder is remembered too, so it is asked once.
    const MatchOrder* names =
        sorted_ != nullptr ? sorted_->Find(path) : nullptr;
    Listing* same = names != nullptr ? shared_[names] : nullptr;
    if (same == nullptr) {
      same = owned_.emplace_back(ReadListing(path)).get();
      if (names != nullptr) shared_[names] = same;
    }
    cached = listings_.emplace(path, same).first;
  }
  Recent& slot = recent_[next_recent_];
  next_recent_ = (next_recent_ + 1) % kRecentListings;
  slot.path = path;
  slot.listing = cached->second;
  return slot.listing;
}

ReferenceResolver::Listing* ReferenceResolver::ChildListing(
    Listing& parent, std::string_view name, const std::string& path) {
  auto cached = parent.children.find(name);
  if (cached == parent.children.end()) {
    cached =
        parent.children.emplace(std::string(name), ReadListing(path)).first;
    if (cached->second != nullptr) cached->second->parent = &parent;
  }
  return cached->second.get();
}

std::string ReferenceResolver::ResolvePath(std::string_view base,
                                           std::string_view path) {
  std::string result;
  ResolvePathInto(base, path, result);
  return result;
}

void ReferenceResolver::ResolvePathInto(std::string_view base,
                                        std::string_view path,
                                        std::string& result) {
  ClearWithRoom(result, base.size() + path.size() + 2);
  result.append(base);
  if (result.empty() && path.starts_with('/')) result.push_back('/');
  std::vector<std::string_view>& names = names_;  // reused: no allocation
  names.clear();
  AppendPathNames(path, names);
  alternatives_left_ = kMaxAlternatives;
  climbs_left_ = kMaxClimbs;
  std::size_t joined = result.size();
  for (std::string_view name : names) joined += name.size() + 1;
  last_path_matched_ = true;
  last_path_missing_ = false;
  if (joined > kLongestPath) {
    AppendAsWritten(result, names, 0);
    last_path_matched_ = false;
  } else if (!names.empty()) {
    last_path_matched_ =
        Extend(result, names, 0, FolderListing(result.empty() ? "./" : result));
  }
  // After a matched name ".." goes back to the folder it was found in,
  // where the kernel may follow a linked folder elsewhere.
  if (last_path_missing_ &&
      std::find(names.begin(), names.end(), "..") != names.end()) {
    last_path_missing_ = false;
  }
  // "sub/" names a folder, never a file called sub.
  if (path.ends_with('/') && !names.empty()) result += '/';
}

bool ReferenceResolver::Extend(std::string& result,
                               const std::vector<std::string_view>& names,
                               std::size_t i, Listing* folder) {
  if (i == names.size()) {
    last_path_missing_ = false;
    return true;
  }
  const bool last = i + 1 == names.size();
  auto append = [&](std::string_view name) {
    result += name;
    if (!last) result += '/';
  };
  if (names[i] == "..") {
    // A run of ".." passes through folders no name of the reference stands
    // for: only the folder the run ends in needs a listing. Back in a folder
    // a matched name was found in (the kernel would go elsewhere only
    // through a linked folder) no listing is read at all; a climb above the
    // folders resolved so far is listed as written.
    Listing* up = folder;
    std::size_t end = i;
    for (; end < names.size() && names[end] == ".."; ++end) {
      result += "..";
      if (end + 1 < names.size()) result += '/';
      up = up != nullptr ? up->parent : nullptr;
    }
    if (end == names.size()) {
      last_path_missing_ = false;
      return true;
    }
    if (up == nullptr) {
      if (climbs_left_ == 0) {
        AppendAsWritten(result, names, end);
        last_path_missing_ = false;
        return false;
      }
      --climbs_left_;
      up = FolderListing(result);
    }
    return Extend(result, names, end, up);
  }
  // The names `names[i]` may stand for: the exact one first, then those
  // differing from it in letter case only.
  std::array<std::string_view, kMaxCandidates> candidates;
  std::size_t count = 0;
  if (folder != nullptr) {
    const std::span<const std::string* const> group =
        folder->names->Group(names[i], group_scratch_);
    for (const std::string* other : group) {
      if (*other == names[i]) candidates[count++] = *other;
    }
    for (const std::string* other : group) {
      if (*other != names[i] && count < kMaxCandidates) {
        candidates[count++] = *other;
      }
    }
  }
  if (count == 0) {
    // Nothing below a missing name can match: the rest as written. Only a
    // listing read from the disk here is known to hold every name.
    AppendAsWritten(result, names, i);
    last_path_missing_ = folder != nullptr && folder->own_order.has_value();
    return false;
  }
  const std::size_t mark = result.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) {
      // Each other letter case tried costs a descent of its own; a bounded
      // number of them per reference keeps a tree of case-variant folders
      // (a -> . beside A -> .) from making the search exponential.
      if (alternatives_left_ == 0) {
        if (k == 1) return false;  // the result holds the only attempt
        break;
      }
      --alternatives_left_;
    }
    result.resize(mark);
    append(candidates[k]);
    Listing* next =
        last ? nullptr : ChildListing(*folder, candidates[k], result);
    if (Extend(result, names, i + 1, next)) return true;
    if (count == 1) return false;  // the result holds the only attempt
  }
  result.resize(mark);
  append(candidates[0]);
  Extend(result, names, i + 1,
         last ? nullptr : ChildListing(*folder, candidates[0], result));
  return false;
}

std::optional<std::string> ReferenceResolver::Resolve(
    std::string_view folder_path, std::string_view reference) {
  if (ClassifyReference(reference) != ReferenceKind::kFile) {
    return std::nullopt;
  }
  if (std::optional<std::string> file_path = FileUrlPath(reference)) {
    return ResolvePath("/", *file_path);
  }
  return ResolvePath(DocumentFolder(folder_path), PresencePath(reference));
}

std::optional<std::string> ReferenceResolver::ResolveLink(
    std::string_view folder_path, std::string_view reference) {
  std::optional<std::string> path = Resolve(folder_path, reference);
  // An empty reference names the document itself, not its folder.
  if (!path || !LastPathMatched() ||
      (!FileUrlPath(reference) && PresencePath(reference).empty()) ||
      FileIsPresent(*path, fs_)) {
    return path;
  }
  std::optional<std::string> index = FolderIndex(*path);
  if (!index) return path;
  if (index->empty()) return DocumentPath(*path, kIndexPageNames[0]);
  return index;
}

std::optional<std::string> ReferenceResolver::FolderIndex(
    std::string_view path) {
  const std::string folder = DocumentFolder(path);
  const Listing* listing = FolderListing(folder);
  if (listing == nullptr) return std::nullopt;
  for (std::string_view name : kIndexPageNames) {
    // The exact name first, then the others in the listing's byte order.
    std::vector<const std::string*> candidates;
    for (const std::string* real :
         listing->names->Group(name, group_scratch_)) {
      if (*real == name)
        candidates.insert(candidates.begin(), real);
      else
        candidates.push_back(real);
    }
    for (const std::string* real : candidates) {
      std::string page;
      page.reserve(folder.size() + real->size());
      page.append(folder).append(*real);
      if (FileIsPresent(page, fs_)) return page;
    }
  }
  return std::string();
}

}  // namespace skeinly::scan
