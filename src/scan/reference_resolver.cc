#include "scan/reference_resolver.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "scan/ascii.h"
#include "scan/path_rules.h"

namespace skeinly::scan {

struct ReferenceResolver::Listing {
  std::unordered_set<std::string> exact;
  // Folded name -> every real name folding to it, in byte order, so the
  // choice among IMAGES and images never depends on the listing's order.
  std::unordered_map<std::string, std::vector<std::string>> folded;

  // The names `name` may stand for: the exact one first, then the others
  // that differ from it in letter case only.
  std::vector<std::string_view> Candidates(std::string_view name) const {
    std::vector<std::string_view> out;
    std::string key(name);
    if (exact.count(key)) out.push_back(name);
    auto group = folded.find(FoldedName(name));
    if (group != folded.end()) {
      for (const std::string& other : group->second) {
        if (other != name) out.push_back(other);
      }
    }
    return out;
  }
};

ReferenceResolver::ReferenceResolver(platform::FileSystem& fs) : fs_(fs) {}
ReferenceResolver::~ReferenceResolver() = default;

const ReferenceResolver::Listing* ReferenceResolver::FolderListing(
    const std::string& folder) {
  auto cached = listings_.find(folder);
  if (cached != listings_.end()) return cached->second.get();
  std::unique_ptr<Listing> listing;
  if (std::optional<std::vector<std::string>> names = fs_.ListFolder(folder)) {
    std::sort(names->begin(), names->end());
    listing = std::make_unique<Listing>();
    listing->exact.reserve(names->size());
    for (std::string& name : *names) {
      listing->folded[FoldedName(name)].push_back(name);
      listing->exact.insert(std::move(name));
    }
  }
  // An unreadable folder is remembered too, so it is asked once.
  return listings_.emplace(folder, std::move(listing)).first->second.get();
}

std::string ReferenceResolver::ResolvePath(std::string_view base,
                                           std::string_view path) {
  std::string result(base);
  if (result.empty() && path.starts_with('/')) result.push_back('/');
  std::vector<std::string_view> names;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t slash = std::min(path.find('/', pos), path.size());
    std::string_view name = path.substr(pos, slash - pos);
    if (!name.empty() && name != ".") names.push_back(name);
    pos = slash + 1;
  }
  Extend(result, names, 0);
  // "sub/" names a folder, never a file called sub.
  if (path.ends_with('/') && !names.empty()) result += '/';
  return result;
}

bool ReferenceResolver::Extend(std::string& result,
                               const std::vector<std::string_view>& names,
                               std::size_t i) {
  if (i == names.size()) return true;
  auto append = [&](std::string_view name) {
    result += name;
    if (i + 1 < names.size()) result += '/';
  };
  if (names[i] == "..") {
    append(names[i]);
    return Extend(result, names, i + 1);
  }
  const Listing* listing = FolderListing(result.empty() ? "." : result);
  std::vector<std::string_view> candidates;
  if (listing != nullptr) candidates = listing->Candidates(names[i]);
  if (candidates.empty()) {
    // Nothing below a missing name can match: the rest as written.
    for (; i < names.size(); ++i) append(names[i]);
    return false;
  }
  // Folders differing in letter case only (images/ and Images/) are tried in
  // turn, so the one that holds the file is taken; a few at most, so a
  // pathological tree cannot make one reference expensive.
  constexpr std::size_t kMaxCandidates = 4;
  std::size_t mark = result.size();
  for (std::size_t k = 0; k < candidates.size() && k < kMaxCandidates; ++k) {
    result.resize(mark);
    append(candidates[k]);
    if (Extend(result, names, i + 1)) return true;
    if (candidates.size() == 1) return false;
  }
  result.resize(mark);
  append(candidates[0]);
  Extend(result, names, i + 1);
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

}  // namespace skeinly::scan
