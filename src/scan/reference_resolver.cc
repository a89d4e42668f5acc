#include "scan/reference_resolver.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "scan/ascii.h"
#include "scan/path_rules.h"

namespace skeinly::scan {

struct ReferenceResolver::Listing {
  std::unordered_set<std::string> exact;
  // Folded name -> the first real name (in byte order) folding to it, so the
  // choice among IMAGES and images does not depend on the listing's order.
  std::unordered_map<std::string, std::string> folded;

  const std::string* Match(const std::string& name) const {
    auto exact_hit = exact.find(name);
    if (exact_hit != exact.end()) return &*exact_hit;
    auto folded_hit = folded.find(FoldedName(name));
    return folded_hit == folded.end() ? nullptr : &folded_hit->second;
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
      listing->folded.try_emplace(FoldedName(name), name);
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
  bool matching = true;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    bool last = slash == std::string_view::npos;
    std::string name(
        path.substr(pos, last ? std::string_view::npos : slash - pos));
    pos = last ? path.size() + 1 : slash + 1;
    if (name.empty() || name == ".") {
      if (last) break;
      continue;
    }
    if (name != ".." && matching) {
      const Listing* listing = FolderListing(result.empty() ? "." : result);
      const std::string* on_disk = listing ? listing->Match(name) : nullptr;
      if (on_disk != nullptr) {
        name = *on_disk;
      } else {
        matching = false;  // nothing below a missing name can match
      }
    }
    result += name;
    if (!last) result += '/';
  }
  return result;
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
