#ifndef SKEINLY_FIX_FINDING_FIX_H_
#define SKEINLY_FIX_FINDING_FIX_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fix/move_plan.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/picture_size.h"
#include "scan/remote_verdicts.h"
#include "scan/site_address.h"
#include "site/site_findings.h"

namespace skeinly::fix {

// How the findings of a kind are fixed.
enum class FixMode {
  kNone,        // no fix is known: the author decides what to do
  kAutomatic,   // one obvious fix, written by a fix of every finding
  kSuggestion,  // a likely fix the author confirms: only when asked for
                // by its kind, never by a fix of every finding
  kByHand,      // only the author can write it (an ALT text): each is
                // edited in turn
};

// The fix of each kind: works only here, a missing anchor found letter
// case aside, a remote address moved permanently and an image's HEIGHT and
// WIDTH are automatic; a missing file is pointed to the one file of its
// name elsewhere in the site as a suggestion; an ALT text is written by
// hand.
FixMode FixModeOf(site::FindingKind kind);

// The kinds a fix of every finding fixes: those FixModeOf calls automatic,
// in report order.
std::vector<site::FindingKind> AutomaticFixKinds();

// What planning reads. `verdicts` are a remote check's (null when there
// was none: no moved address is then fixed). A reference below one of
// `site_addresses` (SiteRules::addresses) is the file the check found for
// it, and its fix is written as an address below the same one.
struct FixSources {
  platform::FileSystem& fs;
  platform::FolderReader& reader;
  platform::PictureSizes& pictures;
  const scan::RemoteVerdicts* verdicts = nullptr;
  std::vector<scan::SiteAddress> site_addresses = {};
};

// One place a plan fixes, and what it writes there in words ("img/a.gif",
// "#intro", "HEIGHT=40 WIDTH=120").
struct PlannedFix {
  site::FindingKind kind = site::FindingKind::kMissingFile;
  site::Place place;
  std::string writes;
  bool suggestion = false;  // FixModeOf(kind) is kSuggestion
};

// One place a plan leaves as it is, and why in words.
struct NotFixed {
  site::FindingKind kind = site::FindingKind::kMissingFile;
  site::Place place;
  std::string reason;
};

// Every fix planned over the files as they are now: each changed file once
// (moved_path is path), written by ApplyChanges and shown by ChangesDiff.
// Only the fixed text of a file changes; every other byte stays.
struct FixPlan {
  std::string site_folder;  // absolute, ending in "/"
  std::vector<PlannedFix> fixes;
  std::vector<FileChange> changes;  // by path
  std::vector<NotFixed> not_fixed;
};

// Plans the fix of `finding` of `report` (a site check's report, the
// findings' places read against the files as they are now): at every
// place it occurs, or at its place number `place` only. A place whose
// document changed since the check, or whose fix cannot be written
// safely, is in not_fixed; so is every place of a kind without a fix.
// Writes nothing.
FixPlan PlanFix(const site::SiteReport& report, const site::Finding& finding,
                FixSources& sources,
                std::optional<std::size_t> place = std::nullopt);

// As PlanFix, for every finding of `finding`'s kind.
FixPlan PlanFixesLike(const site::SiteReport& report,
                      const site::Finding& finding, FixSources& sources);

// As PlanFix, for every finding of the `kinds`.
FixPlan PlanFixes(const site::SiteReport& report,
                  const std::vector<site::FindingKind>& kinds,
                  FixSources& sources);

}  // namespace skeinly::fix

#endif  // SKEINLY_FIX_FINDING_FIX_H_
