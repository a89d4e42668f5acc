#ifndef SKEINLY_SITE_SITE_FINDINGS_H_
#define SKEINLY_SITE_SITE_FINDINGS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/html_references.h"

namespace skeinly::site {

// What a whole-site check reports, one kind per thing the author must do.
// The order is the reports' order. The remote kinds after kRemoteNotChecked
// are filled by a remote-link checker; without one every remote reference
// is kRemoteNotChecked.
enum class FindingKind {
  kMissingFile,         // a local link or image that is not there
  kMissingAnchor,       // page.htm#part where page.htm has no such anchor
  kFolderWithoutIndex,  // a folder is named that holds no index document
  kEmptyTarget,         // a linked file of 0 bytes
  kWorksOnlyHere,       // found only by ignoring letter case or through "\"
  kLeavesSite,          // resolves outside the site folder
  kImageWithoutAlt,
  kImageWithoutSize,  // no HEIGHT or no WIDTH
  kImageSizeDiffers,  // HEIGHT and WIDTH differ from the picture's size
  kOrphan,            // a document or picture no document links to
  kUnreadable,        // a folder or document that cannot be read
  kRemoteNotChecked,
  kRemoteBroken,
  kRemoteMoved,
};
inline constexpr std::size_t kFindingKindCount = 14;
inline constexpr std::array<FindingKind, kFindingKindCount> kAllFindingKinds = {
    FindingKind::kMissingFile,        FindingKind::kMissingAnchor,
    FindingKind::kFolderWithoutIndex, FindingKind::kEmptyTarget,
    FindingKind::kWorksOnlyHere,      FindingKind::kLeavesSite,
    FindingKind::kImageWithoutAlt,    FindingKind::kImageWithoutSize,
    FindingKind::kImageSizeDiffers,   FindingKind::kOrphan,
    FindingKind::kUnreadable,         FindingKind::kRemoteNotChecked,
    FindingKind::kRemoteBroken,       FindingKind::kRemoteMoved};

// The stable name used in JSON and CSV ("missing-file", ...).
const char* FindingKindName(FindingKind kind);
// The title shown to people ("Missing file", ...).
const char* FindingKindTitle(FindingKind kind);
// True for the kinds that show a red ball in the one-document view (a
// missing file or anchor, a folder without index, an empty file): what makes
// the command's exit status 1.
bool IsMissing(FindingKind kind);

// One place a finding occurs: the document (its path relative to the site
// folder), the 1-based line and column (in characters; UTF-8 sequences count
// one) where the reference begins, the reference as written and what the
// page uses it for. Line 0 (and no reference kind) for a finding about a file
// itself (an orphan, an unreadable folder).
struct Place {
  std::string document;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string reference;
  std::optional<scan::HtmlReferenceKind> reference_kind;

  friend bool operator==(const Place&, const Place&) = default;
};

// A place as a check may hold it for the report writers instead of a Place
// (SiteCheckOptions::held_places): its document by number among the
// report's document_names and its reference by number among its
// HeldPlaces' references, 20 bytes where a Place takes 80 and two strings.
struct HeldPlace {
  std::uint32_t document = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::uint32_t reference = 0;
  // scan::HtmlReferenceKind + 1; 0: none.
  std::uint8_t kind = 0;

  std::optional<scan::HtmlReferenceKind> ReferenceKind() const {
    if (kind == 0) return std::nullopt;
    return static_cast<scan::HtmlReferenceKind>(kind - 1);
  }
};

// The held places of one finding, in order, and the references they name.
struct HeldPlaces {
  std::vector<HeldPlace> places;
  std::vector<std::string> references;
};

// The names of documents one after another, each found by its number.
struct DocumentNames {
  std::string names;
  std::vector<std::uint32_t> ends;  // where each name ends in `names`

  std::string_view Name(std::uint32_t number) const {
    const std::uint32_t begin = number == 0 ? 0 : ends[number - 1];
    return std::string_view(names).substr(begin, ends[number] - begin);
  }
};

// A place as the report writers read it, whichever way it is held.
struct PlaceView {
  std::string_view document;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string_view reference;
  std::optional<scan::HtmlReferenceKind> reference_kind;
};

// One thing to fix, with every place it occurs. `subject` is what the
// finding is about: the target's path relative to the site folder (absolute
// when it lies outside), or the reference for a remote one. `advice` says
// what to do in words, e.g. the spelling that works everywhere.
struct Finding {
  FindingKind kind = FindingKind::kMissingFile;
  std::string subject;
  std::string advice;
  std::vector<Place> places;
  // Places a check left out of `places` (those after the first few in walk
  // order, SiteCheckOptions::places_per_subject); they count as places all
  // the same.
  std::size_t more_places = 0;
  // 1 + the number of its places among its report's held_places
  // (SiteCheckOptions::held_places), which come after `places` and are read
  // through ForEachPlace; 0: none.
  std::uint32_t held = 0;
};

// A document's weight as the estimate computes it: its size plus that of
// every image it lists, and the transfer time at 28,800 bit/s.
struct PageWeight {
  std::string document;  // relative to the site folder
  std::int64_t document_bytes = 0;
  std::int64_t images_bytes = 0;
  int images_count = 0;
  // The style sheets and scripts it loads, with what the sheets name.
  std::int64_t linked_bytes = 0;
  std::int64_t transfer_time = 0;  // ten-thousandths of a second

  std::int64_t TotalBytes() const {
    return document_bytes + images_bytes + linked_bytes;
  }
};

struct SiteReport {
  std::string site_folder;  // absolute, ending in "/"
  // False when the site folder itself cannot be read: nothing was checked.
  bool readable = false;
  // False when the check was cancelled: the findings are partial.
  bool complete = false;
  std::size_t documents = 0;       // documents under the site
  std::size_t folders = 0;         // folders read
  std::size_t documents_read = 0;  // documents (re)read by this run
  // By kind (in kAllFindingKinds order), then by subject.
  std::vector<Finding> findings;
  // Heaviest first.
  std::vector<PageWeight> weights;
  // The findings' held places (Finding::held), and the documents they name.
  std::vector<HeldPlaces> held_places;
  DocumentNames document_names;

  // The number of findings of `kind`.
  std::size_t Count(FindingKind kind) const;
  // The places of every finding, those without a line and those left out
  // (more_places) among them.
  std::size_t PlaceCount() const;
  // True when some finding IsMissing.
  bool AnyMissing() const;
};

// What the findings of one kind count: the targets (one per finding) and
// the places that refer to them. A place without a line is the file itself
// (an orphan, an unreadable document), which nothing refers to, so it is not
// counted among the places.
struct KindCount {
  std::size_t targets = 0;
  std::size_t places = 0;
};
KindCount CountOf(const SiteReport& report, FindingKind kind);

// The held places of `finding`, one of `report`'s; none: nullptr.
inline const HeldPlaces* HeldOf(const SiteReport& report,
                                const Finding& finding) {
  return finding.held == 0 ? nullptr : &report.held_places[finding.held - 1];
}

// The places `finding` (one of `report`'s) holds either way, not counting
// those left out (more_places).
inline std::size_t KeptPlaceCount(const SiteReport& report,
                                  const Finding& finding) {
  const HeldPlaces* held = HeldOf(report, finding);
  return finding.places.size() + (held ? held->places.size() : 0);
}

// Calls `visit` with each place of `finding` (one of `report`'s) in order.
template <typename Visit>
void ForEachPlace(const SiteReport& report, const Finding& finding,
                  Visit&& visit) {
  for (const Place& place : finding.places) {
    visit(PlaceView{place.document, place.line, place.column, place.reference,
                    place.reference_kind});
  }
  const HeldPlaces* held = HeldOf(report, finding);
  if (held == nullptr) return;
  for (const HeldPlace& place : held->places) {
    visit(PlaceView{report.document_names.Name(place.document), place.line,
                    place.column, held->references[place.reference],
                    place.ReferenceKind()});
  }
}

// Turns every held place of `report` into a Place, for the readers of
// `places` (a remote check, the CI reports, a window).
void MakeHeldPlaces(SiteReport& report);

// The count in words, as the window and the HTML report write it:
// "10 targets, 11 places", "1 target, 1 place", or "3 files" for a kind
// whose findings are files themselves (no place has a line).
std::string KindCountWords(const KindCount& count);

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_SITE_FINDINGS_H_
