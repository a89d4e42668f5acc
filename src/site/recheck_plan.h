#ifndef SKEINLY_SITE_RECHECK_PLAN_H_
#define SKEINLY_SITE_RECHECK_PLAN_H_

// What a Check again reads anew and what it keeps of the last check, decided
// from the two walks and what the disk says of the targets now. Pure: no
// disk, no clock. Not an interface of the site layer: only its check
// includes it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"
#include "site/check_records.h"
#include "site/site_walk.h"

namespace skeinly::site {

// For each folder (absolute path, ending in "/") whose listing changed
// between two walks, the names that came or went, letter case folded.
using ChangedNames =
    std::unordered_map<std::string, std::unordered_set<std::string>>;

// The names that came or went in each folder from `before` to `now`; a
// folder of only one walk counts with its whole listing.
ChangedNames NamesThatCameOrWent(const SiteTree& before, const SiteTree& now);

// What the disk says of a target now: its length (none: missing), and its
// stamp where the check asks for one (of documents and measured pictures).
struct TargetNow {
  std::optional<std::uint64_t> length;
  std::optional<platform::FileStamp> stamp;
};

struct TargetChange {
  // A reference to it may be judged otherwise now: the documents that lead
  // to it are read again.
  bool verdicts = false;
  // Its picture may have another size: it is measured again.
  bool picture = false;
};

// How the target `before` (as the last check left it, `path` normalized and
// absolute) changed: a verdict tells only missing, empty or not, so a length
// matters only across those; a measured picture changes with any byte; and
// a name that came or went on its way (`names`) may make it resolve
// elsewhere, by letter case.
TargetChange JudgeTarget(const TargetTable::Target& before,
                         const TargetNow& now, const ChangedNames& names);

struct RecheckPlan {
  static constexpr std::size_t kRead = static_cast<std::size_t>(-1);
  // For each document of the walk now, in walk order: the index of the last
  // check's record it keeps as it is, or kRead.
  std::vector<std::size_t> kept_from;
  // The documents of the walk now that are read, in walk order.
  std::vector<std::size_t> to_read;
  // The documents of the last check (relative to the site folder) that the
  // walk no longer has.
  std::vector<std::string> gone;
};

// Which documents of `now` keep their record of the last check (`records`,
// in the walk order of `before`): those of a folder that has the same
// documents as before, that were read then, whose stamp is the same now
// (`stamps`, by target number) and none of whose targets changed verdicts
// (`changed`, by target number, from JudgeTarget). Every other document is
// read. The records are looked at on up to `jobs` threads.
RecheckPlan PlanRecheck(
    const SiteTree& before, const SiteTree& now,
    const std::vector<DocumentRecord>& records,
    const std::vector<std::optional<platform::FileStamp>>& stamps,
    const std::vector<char>& changed, int jobs);

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_RECHECK_PLAN_H_
