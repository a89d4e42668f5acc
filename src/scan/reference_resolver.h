#ifndef SKEINLY_SCAN_REFERENCE_RESOLVER_H_
#define SKEINLY_SCAN_REFERENCE_RESOLVER_H_

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "scan/text_index.h"
#include "scan/text_map.h"

namespace skeinly::scan {

// Resolves references the way ResolveReference does, keeping each folder's
// listing after its first use, so a scan of a document with thousands of
// references lists every folder once. Listings are not refreshed: use one
// resolver per scan.
// The names of the page a web server answers for a folder, in the order they
// are tried.
inline constexpr std::string_view kIndexPageNames[] = {
    "index.html", "index.htm", "default.htm", "default.html"};

// The names of one folder as ReferenceResolver matches them: in runs of
// names differing in ASCII letter case only, each run in byte order, so the
// choice among IMAGES and images never depends on the listing's order; with
// each run found by a table.
class MatchOrder {
 public:
  // The names of `names`, which must stay as they are while this lives.
  explicit MatchOrder(const std::vector<std::string>& names);

  // The names equal to `name` but for ASCII letter case, in byte order.
  // `scratch` is any buffer of the caller's.
  std::span<const std::string* const> Group(std::string_view name,
                                            std::string& scratch) const;

 private:
  std::vector<const std::string*> order_;
  struct Run {
    std::uint32_t first;
    std::uint32_t last;
  };
  TextIndex<Run> runs_;  // by the names' upper-case text
};

// Folder listings put in matching order once for many resolvers: each reads
// them (on a thread of its own) instead of asking its file system and
// sorting the names itself.
class SortedListings {
 public:
  // The listing of the folder at `path` (ending in "/"): `names`, which must
  // stay as they are while this lives. Only before any resolver reads.
  void Add(const std::string& path, const std::vector<std::string>& names);
  // The names of the folder at `path`; nullptr for a path not added. A
  // listing is put in order at its first Find (once, on any thread), so
  // resolvers that read few folders sort few.
  const MatchOrder* Find(std::string_view path) const;

  // From here on a path that starts with `root` (ending in "/") is found by
  // its normalized text, as long as no ".." of it climbs above `root`: for
  // a tree whose folders were all reached without a symbolic link, where
  // the text of a path tells which folder it names.
  void CompareByTextUnder(std::string root) { text_root_ = std::move(root); }

 private:
  struct Added {
    const std::vector<std::string>* names;
    std::once_flag once;
    std::optional<MatchOrder> order;
  };
  TextMap<std::unique_ptr<Added>> listings_;
  std::string text_root_;
};

class ReferenceResolver {
 public:
  explicit ReferenceResolver(platform::FileSystem& fs);
  // The same resolver taking the listings `sorted` holds from there (it
  // must outlive the resolver) and asking `fs` for the others.
  ReferenceResolver(platform::FileSystem& fs, const SortedListings* sorted);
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
  // As ResolvePath, into `result` (its old text replaced, its room kept
  // where it suffices), which must not hold `base` nor `path`.
  void ResolvePathInto(std::string_view base, std::string_view path,
                       std::string& result);

  // As Resolve, but for a link: a reference that names a folder gives the
  // folder's index page (see FolderIndex), or where one would be made,
  // DocumentPath(folder, "index.html"), when the folder holds none.
  std::optional<std::string> ResolveLink(std::string_view folder_path,
                                         std::string_view reference);

  // True when the last ResolvePath matched every name against a listing, so
  // its result names an existing entry (a file, a folder or something
  // else); false when some name matched nothing or could not be looked up.
  bool LastPathMatched() const { return last_path_matched_; }
  // True when the last ResolvePath found that its result names nothing: a
  // name of it is missing from the listing of its folder, which this
  // resolver read itself (not one of a SortedListings), every name before
  // it matched and no ".." of the path can lead elsewhere through a
  // symbolic link. A length query on the result would then find no file.
  bool LastPathMissing() const { return last_path_missing_; }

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
  const SortedListings* const sorted_ = nullptr;
  // The listings FolderListing read, by path; paths naming one folder of
  // a SortedListings (f/../g/ and g/) share one listing.
  std::unordered_map<std::string, Listing*> listings_;
  std::unordered_map<const MatchOrder*, Listing*> shared_;
  std::vector<std::unique_ptr<Listing>> owned_;
  // The listings FolderListing gave last, with their paths; a null
  // listing is an empty slot (an unlistable folder is not kept here).
  struct Recent {
    std::string path;
    Listing* listing = nullptr;
  };
  static constexpr std::size_t kRecentListings = 2;
  std::array<Recent, kRecentListings> recent_;
  std::size_t next_recent_ = 0;
  std::vector<std::string_view> names_;  // scratch for ResolvePath
  std::string group_scratch_;
  bool last_path_matched_ = false;
  bool last_path_missing_ = false;
  // What the reference being resolved may still spend (see the .cc).
  std::size_t alternatives_left_ = 0;
  std::size_t climbs_left_ = 0;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_REFERENCE_RESOLVER_H_
