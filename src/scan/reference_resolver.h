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
// The names of the page a web server answers for a folder, in the order they
// are tried.
inline constexpr std::string_view kIndexPageNames[] = {
    "index.html", "index.htm", "default.htm", "default.html"};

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
  // absolute) name by name as ResolveReference describes. The work is
  // linear in the length of `path` whatever the folders hold: the
  // letter-case variants tried and the climbs above the resolved folders
  // that read a listing are bounded per call.
  std::string ResolvePath(std::string_view base, std::string_view path);

  // As Resolve, but for a link: a reference that names a folder gives the
  // folder's index page (see FolderIndex), or where one would be made,
  // DocumentPath(folder, "index.html"), when the folder holds none.
  std::optional<std::string> ResolveLink(std::string_view folder_path,
                                         std::string_view reference);

  // True when the last ResolvePath matched every name against a listing, so
  // its result names an existing entry (a file, a folder or something
  // else); false when some name matched nothing or could not be looked up.
  bool LastPathMatched() const { return last_path_matched_; }

  // What a web server answers for the folder at `path` (a result of
  // ResolvePath, with or without a final "/"): nullopt when `path` cannot be
  // listed as a folder; else the path of its index page, the first of
  // kIndexPageNames that FileIsPresent finds there (each name matched as the
  // file list's names are: exactly first, else ignoring ASCII letter case),
  // or an empty text when it holds none.
  std::optional<std::string> FolderIndex(std::string_view path);

 private:
  struct Listing;
  // The listing of the folder at `path` (ending in "/"), read once; nullptr
  // when it cannot be listed.
  Listing* FolderListing(const std::string& path);
  // The listing of `name` inside `parent`, whose path is `path`.
  Listing* ChildListing(Listing& parent, std::string_view name,
                        const std::string& path);
  std::unique_ptr<Listing> ReadListing(const std::string& path);
  // Appends names[i..] to `result` (the path of the folder `folder` lists,
  // ending in "/"), matched against the listings; true when every name was
  // found.
  bool Extend(std::string& result, const std::vector<std::string_view>& names,
              std::size_t i, Listing* folder);

  platform::FileSystem& fs_;
  std::unordered_map<std::string, std::unique_ptr<Listing>> listings_;
  std::string last_root_path_;
  Listing* last_root_ = nullptr;
  std::vector<std::string_view> names_;  // scratch for ResolvePath
  bool last_path_matched_ = false;
  // What the reference being resolved may still spend (see the .cc).
  std::size_t alternatives_left_ = 0;
  std::size_t climbs_left_ = 0;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_REFERENCE_RESOLVER_H_
