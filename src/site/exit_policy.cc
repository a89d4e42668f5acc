/*
 * Turns a comma-separated list of finding kinds into a set of flags, and tests findings against
 * that set. Parsing splits the text, trims each item and adds to one growing set, so the order of
 * items doesn't matter and the first bad item ends the parse. A separate path derives finding
 * kinds from one document's scanned links and images, taking remote verdicts from a table that may
 * be absent. No state is kept between calls.
 */
#include "site/exit_policy.h"

#include <algorithm>

#include "scan/path_rules.h"

namespace skeinly::site {

namespace {

// The result is a view into `text`, valid only as long as its storage. Text of only spaces and
// tabs gives an empty view, which ParseFailOn refuses.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t";
  const std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(kBlanks);
  return text.substr(begin, end - begin + 1);
}

FailOnParse Refused(std::string error) { return {std::nullopt, error}; }

// The kind a remote reference's verdict makes it, nullopt when it is fine.
std::optional<FindingKind> RemoteKind(const scan::RemoteVerdicts* remote,
                                      const std::string& reference) {
  const platform::RemoteResult* verdict =
      remote != nullptr ? remote->Find(reference) : nullptr;
  // A null table and a reference without an entry both end here, so an unchecked reference is
  // never taken for a good one.
  if (verdict == nullptr) return FindingKind::kRemoteNotChecked;
  switch (verdict->verdict) {
    case platform::RemoteVerdict::Broken:
      return FindingKind::kRemoteBroken;
    case platform::RemoteVerdict::MovedPermanently:
      return FindingKind::kRemoteMoved;
    default:
      return std::nullopt;
  }
}

}  // namespace

FailOn FailOn::Default() {
  FailOn fail_on;
  for (FindingKind kind :
       {FindingKind::kMissingFile, FindingKind::kMissingAnchor,
        FindingKind::kFolderWithoutIndex, FindingKind::kEmptyTarget,
        FindingKind::kWorksOnlyHere, FindingKind::kUnreadable,
        FindingKind::kRemoteBroken}) {
    fail_on.Add(kind);
  }
  return fail_on;
}

FailOn FailOn::All() {
  FailOn fail_on;
  for (FindingKind kind : kAllFindingKinds) fail_on.Add(kind);
  return fail_on;
}

// A union: kinds already set stay set, so "all,default" equals "all".
void FailOn::Add(const FailOn& other) {
  for (FindingKind kind : kAllFindingKinds) {
    if (other.Fails(kind)) Add(kind);
  }
}

std::optional<FindingKind> FindingKindFromName(std::string_view name) {
  for (FindingKind kind : kAllFindingKinds) {
    if (name == FindingKindName(kind)) return kind;
  }
  return std::nullopt;
}

FailOnParse ParseFailOn(std::string_view text) {
  FailOn fail_on;
  bool none = false;
  std::size_t items = 0;
  // The bound is `<=` so that a trailing comma still yields its empty last item: for "a," the
  // second pass starts at 2, the size, and is refused if "a" was a known kind. Empty text likewise
  // gets one pass and is refused.
  for (std::size_t begin = 0; begin <= text.size(); ++items) {
    std::size_t comma = text.find(',', begin);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view item = Trimmed(text.substr(begin, comma - begin));
    begin = comma + 1;
    if (item.empty()) {
      return Refused("an empty kind in \"" + std::string(text) + "\"");
    }
    if (item == "none") {
      none = true;
    } else if (item == "all") {
      fail_on.Add(FailOn::All());
    } else if (item == "default") {
      fail_on.Add(FailOn::Default());
    } else if (std::optional<FindingKind> kind = FindingKindFromName(item)) {
      fail_on.Add(*kind);
    } else {
      return Refused("unknown finding kind \"" + std::string(item) + "\"");
    }
  }
  // Items are counted, not kinds, so "none,none" is refused too.
  if (none && items > 1) {
    return Refused("\"none\" cannot be combined with other kinds");
  }
  return {fail_on, {}};
}

bool Fails(const SiteReport& report, const FailOn& fail_on) {
  return std::any_of(
      report.findings.begin(), report.findings.end(),
      [&fail_on](const Finding& f) { return fail_on.Fails(f.kind); });
}

std::vector<FindingKind> DocumentFindingKinds(
    const scan::ScanResult& result, const scan::RemoteVerdicts* remote) {
  std::array<bool, kFindingKindCount> seen{};
  auto add = [&seen](FindingKind kind) {
    seen[static_cast<std::size_t>(kind)] = true;
  };
  auto look_at = [&](const scan::PictureList& list, bool images) {
    for (const scan::PictureList::Entry& entry : list.Entries()) {
      // Links are told local by their scan status, images by their text.
      const bool local = images ? scan::IsLocalReference(entry.text)
                                : entry.status != scan::LinkStatus::NoURL;
      if (!local) {
        if (std::optional<FindingKind> kind = RemoteKind(remote, entry.text)) {
          add(*kind);
        }
      } else if (entry.status == scan::LinkStatus::NotFound) {
        add(entry.note == scan::StatusNote::kFolderWithoutIndexPage
                ? FindingKind::kFolderWithoutIndex
                : FindingKind::kMissingFile);
      }
    }
  };
  look_at(result.links, false);
  look_at(result.images, true);
  std::vector<FindingKind> kinds;
  // Walking the fixed list gives an order independent of where the references stood.
  for (FindingKind kind : kAllFindingKinds) {
    if (seen[static_cast<std::size_t>(kind)]) kinds.push_back(kind);
  }
  return kinds;
}

}  // namespace skeinly::site
