#ifndef SKEINLY_SCAN_REFERENCE_RESOLVER_H_
#define SKEINLY_SCAN_REFERENCE_RESOLVER_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"

namespace skeinly::scan {

// Resolves references the way ResolveReference does, keeping each folder's
// listing after its first use, so a scan of a document with thousands of
// references lists every folder once. Listings are not refreshed: use one
// resolver per scan.
class ReferenceResolver {
 public:
  explicit ReferenceResolver(platform::FileSystem& fs);
  ~ReferenceResolver();
  ReferenceResolver(const ReferenceResolver&) = delete;
  ReferenceResolver& operator=(const ReferenceResolver&) = delete;

  // As ResolveReference(folder_path, reference, fs).
  std::optional<std::string> Resolve(std::string_view folder_path,
                                     std::string_view reference);

  // The on-disk form of `path` (already cleaned, "/"-separated), resolved
  // under `base` (a folder path ending in "/", or empty when `path` is
  // absolute) name by name as ResolveReference describes.
  std::string ResolvePath(std::string_view base, std::string_view path);

  // The number of folders listed so far.
  std::size_t ListingsRead() const { return listings_.size(); }

 private:
  struct Listing;
  const Listing* FolderListing(const std::string& folder);
  // Appends names[i..] to `result` (a folder path ending in "/"), matched
  // against the listings; true when every name was found.
  bool Extend(std::string& result, const std::vector<std::string_view>& names,
              std::size_t i);

  platform::FileSystem& fs_;
  std::unordered_map<std::string, std::unique_ptr<Listing>> listings_;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_REFERENCE_RESOLVER_H_
