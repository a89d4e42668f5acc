/*
 * Judges the links and images of a scan for faults that a found file can still hide, and puts them
 * into words. JudgeCaveats walks both lists and adds one caveat per entry, so results and entries
 * match by index. Links are tested for spelling and then for anchors, images for spelling alone.
 * One AnchorBook serves the whole run, so links to the same document share a single read.
 */
#include "ui/reference_caveats.h"

#include <algorithm>
#include <map>
#include <optional>

#include "scan/anchor_finder.h"
#include "scan/path_rules.h"
#include "site/portable_spelling.h"
#include "site/site_walk.h"

namespace skeinly::ui {
namespace {

// Whether the reference finds its file only by ignoring letter case or
// through "\": the site check's rule, so the window and the check agree.
ReferenceCaveat SpellingCaveat(const scan::PictureList::Entry& entry,
                               std::string_view folder) {
  const std::optional<site::PortableSpelling> spelling =
      site::FindPortableSpelling(
          entry.text, site::PlainPath(entry.text), scan::DocumentFolder(folder),
          entry.resolved_path,
          entry.note == scan::StatusNote::kFolderIndexPage);
  if (!spelling) return {};
  return {Caveat::kWorksOnlyHere, spelling->on_disk, spelling->backslash,
          spelling->spelling};
}

// Holds the anchor names of the shown document, found at construction, and those of other
// documents, found on first request. LinkCaveat searches these lists with binary_search, so
// FindAnchors must return them in ascending order.
class AnchorBook {
 public:
  AnchorBook(std::string_view document_text, platform::FileSystem& fs)
      : own_(scan::FindAnchors(document_text)), fs_(fs) {}

  const std::vector<std::string>& Own() const { return own_; }
  const std::vector<std::string>& Of(const std::string& path) {
    // A new path gets an empty list at once. A file that cannot be read keeps that empty list and
    // is not tried again, so a fragment looked up in it counts as missing.
    auto [at, added] = others_.try_emplace(path);
    if (added) {
      if (const std::optional<std::string> text = fs_.ReadFile(path)) {
        at->second = scan::FindAnchors(*text);
      }
    }
    return at->second;
  }

 private:
  std::vector<std::string> own_;
  platform::FileSystem& fs_;
  std::map<std::string, std::vector<std::string>> others_;
};

ReferenceCaveat LinkCaveat(const scan::PictureList::Entry& entry,
                           std::string_view folder, AnchorBook& anchors) {
  const scan::ReferenceKind kind = scan::ClassifyReference(entry.text);
  if (kind == scan::ReferenceKind::kRemote) return {};
  const std::string fragment = scan::ReferenceFragment(entry.text);
  const bool needs_anchor = !scan::FragmentNeedsNoAnchor(fragment);
  // Handled before the status test, because the shown document's own anchors are at hand whatever
  // status the entry has.
  if (kind == scan::ReferenceKind::kSameDocument) {
    if (needs_anchor && !std::binary_search(anchors.Own().begin(),
                                            anchors.Own().end(), fragment)) {
      return {Caveat::kMissingAnchor, fragment, false, {}};
    }
    return {};
  }
  if (entry.status != scan::LinkStatus::Found) return {};
  ReferenceCaveat caveat = SpellingCaveat(entry, folder);
  // An entry carries one caveat, so a link with both faults reports its spelling and the anchor is
  // not looked up.
  if (caveat.caveat != Caveat::kNone) return caveat;
  const std::string& path = entry.resolved_path;
  // For "/a/b/page.htm" the last slash is at 4, so the name starts at 5. Without a slash, npos + 1
  // wraps to 0 and the whole path is the name.
  if (needs_anchor && site::IsDocumentName(
                          std::string_view(path).substr(path.rfind('/') + 1))) {
    const std::vector<std::string>& names = anchors.Of(path);
    if (!std::binary_search(names.begin(), names.end(), fragment)) {
      return {Caveat::kMissingAnchor, fragment, false, {}};
    }
  }
  return {};
}

}  // namespace

ScanCaveats JudgeCaveats(const scan::ScanResult& scan, std::string_view folder,
                         std::string_view document_text,
                         platform::FileSystem& fs) {
  ScanCaveats caveats;
  AnchorBook anchors(document_text, fs);
  for (const scan::PictureList::Entry& entry : scan.links.Entries()) {
    caveats.links.push_back(LinkCaveat(entry, folder, anchors));
  }
  for (const scan::PictureList::Entry& entry : scan.images.Entries()) {
    // An image that was not found still gets an empty caveat, or later ones would shift to the
    // wrong rows.
    caveats.images.push_back(entry.status == scan::LinkStatus::Found
                                 ? SpellingCaveat(entry, folder)
                                 : ReferenceCaveat{});
  }
  return caveats;
}

std::string CaveatWords(const ReferenceCaveat& caveat) {
  switch (caveat.caveat) {
    case Caveat::kNone:
      return {};
    case Caveat::kWorksOnlyHere:
      return caveat.backslash
                 ? "works only here: a web server will not find it; write / "
                   "between folders"
                 : "works only here: a web server will not find it; the file "
                   "is " +
                       caveat.detail;
    case Caveat::kMissingAnchor:
      return "the page has no anchor " + caveat.detail;
  }
  return {};
}

}  // namespace skeinly::ui
