/*
 * Gives each finding kind its names, counts findings and their places, and turns held places into
 * full ones. The counts add up a finding's own places, its held places (looked up through HeldOf)
 * and the number left out, so the totals are the same whichever way a check stored them.
 * MakeHeldPlaces is the one function here that changes a report: afterwards no finding refers to
 * held places, and the tables behind them are empty.
 */
#include "site/site_findings.h"

#include <algorithm>

namespace skeinly::site {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// kind added without a name. The HTML report also uses these names as element ids and link targets
// unescaped, so a new one must need no escaping.
const char* FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::kMissingFile:
      return "missing-file";
    case FindingKind::kMissingAnchor:
      return "missing-anchor";
    case FindingKind::kFolderWithoutIndex:
      return "folder-without-index";
    case FindingKind::kEmptyTarget:
      return "empty-target";
    case FindingKind::kWorksOnlyHere:
      return "works-only-here";
    case FindingKind::kLeavesSite:
      return "leaves-site";
    case FindingKind::kImageWithoutAlt:
      return "image-without-alt";
    case FindingKind::kImageWithoutSize:
      return "image-without-size";
    case FindingKind::kImageSizeDiffers:
      return "image-size-differs";
    case FindingKind::kOrphan:
      return "orphan";
    case FindingKind::kUnreadable:
      return "unreadable";
    case FindingKind::kRemoteNotChecked:
      return "remote-not-checked";
    case FindingKind::kRemoteBroken:
      return "remote-broken";
    case FindingKind::kRemoteMoved:
      return "remote-moved";
  }
  return "unknown";
}

const char* FindingKindTitle(FindingKind kind) {
  switch (kind) {
    case FindingKind::kMissingFile:
      return "Missing file";
    case FindingKind::kMissingAnchor:
      return "Missing anchor";
    case FindingKind::kFolderWithoutIndex:
      return "Folder without an index page";
    case FindingKind::kEmptyTarget:
      return "Empty target";
    case FindingKind::kWorksOnlyHere:
      return "Works only here";
    case FindingKind::kLeavesSite:
      return "Leaves the site";
    case FindingKind::kImageWithoutAlt:
      return "Image without ALT";
    case FindingKind::kImageWithoutSize:
      return "Image without HEIGHT or WIDTH";
    case FindingKind::kImageSizeDiffers:
      return "Image size differs";
    case FindingKind::kOrphan:
      return "Orphan";
    case FindingKind::kUnreadable:
      return "Cannot be read";
    case FindingKind::kRemoteNotChecked:
      return "Remote, not checked";
    case FindingKind::kRemoteBroken:
      return "Broken remote link";
    case FindingKind::kRemoteMoved:
      return "Moved permanently";
  }
  return "Unknown";
}

// Unreadable files, links that leave the site and the remote kinds do not count: a report with
// only those leaves AnyMissing false. Broken remote links have their own test, AnyRemoteBroken.
bool IsMissing(FindingKind kind) {
  return kind == FindingKind::kMissingFile ||
         kind == FindingKind::kMissingAnchor ||
         kind == FindingKind::kFolderWithoutIndex ||
         kind == FindingKind::kEmptyTarget;
}

std::size_t SiteReport::Count(FindingKind kind) const {
  return static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(),
                    [kind](const Finding& f) { return f.kind == kind; }));
}

std::size_t SiteReport::PlaceCount() const {
  std::size_t places = 0;
  for (const Finding& finding : findings)
    places += KeptPlaceCount(*this, finding) + finding.more_places;
  return places;
}

KindCount CountOf(const SiteReport& report, FindingKind kind) {
  KindCount count;
  for (const Finding& finding : report.findings) {
    if (finding.kind != kind) continue;
    ++count.targets;
    for (const Place& place : finding.places) {
      if (place.line > 0) ++count.places;
    }
    if (const HeldPlaces* held = HeldOf(report, finding)) {
      for (const HeldPlace& place : held->places) {
        if (place.line > 0) ++count.places;
      }
    }
    // Only references are left out: each has a line.
    count.places += finding.more_places;
  }
  return count;
}

// Held places are appended after the finding's own, the order ForEachPlace visits them in, so
// readers see the same sequence before and after.
void MakeHeldPlaces(SiteReport& report) {
  for (Finding& finding : report.findings) {
    const HeldPlaces* held = HeldOf(report, finding);
    if (held == nullptr) continue;
    finding.places.reserve(KeptPlaceCount(report, finding));
    for (const HeldPlace& place : held->places) {
      // The reference is copied, not moved, because several held places may name the same entry of
      // `references`.
      finding.places.push_back(
          {std::string(report.document_names.Name(place.document)), place.line,
           place.column, held->references[place.reference],
           place.ReferenceKind()});
    }
    // Without this the finding would point into the tables emptied below, and HeldOf would index
    // past their end.
    finding.held = 0;
  }
  // Released only after the loop, since each finding still reads its places and document names
  // from here.
  report.held_places = {};
  report.document_names = {};
}

std::string KindCountWords(const KindCount& count) {
  const auto counted = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // No place with a line means the findings are about files themselves: 3 orphans give "3 files",
  // while 10 targets with 11 places give "10 targets, 11 places".
  if (count.places == 0) return counted(count.targets, "file", "files");
  return counted(count.targets, "target", "targets") + ", " +
         counted(count.places, "place", "places");
}

bool SiteReport::AnyMissing() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return IsMissing(f.kind); });
}

}  // namespace skeinly::site
