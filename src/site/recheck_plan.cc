#include "site/recheck_plan.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/ascii.h"
#include "site/run_parallel.h"

namespace skeinly::site {

ChangedNames NamesThatCameOrWent(const SiteTree& before, const SiteTree& now) {
  ChangedNames changed;
  auto differ = [&](const std::string& path,
                    const std::vector<std::string>& was,
                    const std::vector<std::string>& is) {
    std::vector<std::string> difference;
    std::set_symmetric_difference(was.begin(), was.end(), is.begin(), is.end(),
                                  std::back_inserter(difference));
    if (difference.empty()) return;
    auto& names = changed[path];
    for (const std::string& name : difference) {
      names.insert(platform::FoldedName(name));
    }
  };
  std::unordered_map<std::string_view, const SiteFolder*> unmatched;
  for (const SiteFolder& folder : before.folders) {
    unmatched.emplace(folder.path, &folder);
  }
  static const std::vector<std::string> kNone;
  for (const SiteFolder& folder : now.folders) {
    auto was = unmatched.find(folder.path);
    if (was == unmatched.end()) {
      differ(folder.path, kNone, folder.listing);
      continue;
    }
    differ(folder.path, was->second->listing, folder.listing);
    unmatched.erase(was);
  }
  for (const auto& [path, folder] : unmatched) {
    differ(folder->path, folder->listing, kNone);
  }
  return changed;
}

namespace {

// True when a name on the way of `path` came or went in its folder.
bool WayPassesChangedName(const std::string& path, const ChangedNames& names) {
  if (names.empty()) return false;
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    auto folder = names.find(path.substr(0, slash + 1));
    if (folder == names.end()) continue;
    const std::size_t end = std::min(path.find('/', slash + 1), path.size());
    if (folder->second.contains(
            platform::FoldedName(path.substr(slash + 1, end - slash - 1)))) {
      return true;
    }
  }
  return false;
}

// Missing, empty or holding bytes: all a verdict tells of a length.
int LengthKind(const std::optional<std::uint64_t>& length) {
  return !length ? 0 : *length == 0 ? 1 : 2;
}

}  // namespace

TargetChange JudgeTarget(const TargetTable::Target& before,
                         const TargetNow& now, const ChangedNames& names) {
  TargetChange change;
  change.picture = before.picture_read && (now.length != before.length ||
                                           now.stamp != before.picture_stamp);
  change.verdicts = change.picture ||
                    LengthKind(now.length) != LengthKind(before.length) ||
                    WayPassesChangedName(before.path, names);
  return change;
}

namespace {

// The record each document of `now` may keep: of the folder with the same
// path and the same documents before (records of both walks come folder by
// folder in walk order, so such a folder's records are in the same order);
// else none. The documents no folder of `now` has any more go to `gone`.
std::vector<const DocumentRecord*> Counterparts(
    const SiteTree& before, const SiteTree& now,
    const std::vector<DocumentRecord>& records,
    std::vector<std::string>& gone) {
  std::unordered_map<std::string_view, std::size_t> folder_of;
  std::vector<std::size_t> first_record(before.folders.size() + 1, 0);
  for (std::size_t f = 0; f < before.folders.size(); ++f) {
    folder_of.emplace(before.folders[f].path, f);
    first_record[f + 1] = first_record[f] + before.folders[f].documents.size();
  }
  std::vector<const DocumentRecord*> counterparts;
  std::vector<char> matched(before.folders.size(), 0);
  for (const SiteFolder& folder : now.folders) {
    const std::size_t first = counterparts.size();
    counterparts.resize(first + folder.documents.size(), nullptr);
    auto was = folder_of.find(folder.path);
    if (was == folder_of.end()) continue;
    const std::size_t o = was->second;
    const std::vector<std::string>& documents = before.folders[o].documents;
    matched[o] = 1;
    if (documents == folder.documents) {
      for (std::size_t k = 0; k < documents.size(); ++k) {
        counterparts[first + k] = &records[first_record[o] + k];
      }
      continue;
    }
    const std::unordered_set<std::string_view> stay(folder.documents.begin(),
                                                    folder.documents.end());
    for (std::size_t k = 0; k < documents.size(); ++k) {
      if (!stay.contains(documents[k])) {
        gone.push_back(records[first_record[o] + k].relative);
      }
    }
  }
  for (std::size_t o = 0; o < before.folders.size(); ++o) {
    if (matched[o]) continue;
    for (std::size_t i = first_record[o]; i < first_record[o + 1]; ++i) {
      gone.push_back(records[i].relative);
    }
  }
  return counterparts;
}

// True when `record` reads as it did: its document has the stamp it had
// and every target keeps its verdicts.
bool Stays(const DocumentRecord& record,
           const std::vector<std::optional<platform::FileStamp>>& stamps,
           const std::vector<char>& changed, bool any_changed) {
  if (!record.loaded || record.self >= stamps.size() ||
      stamps[record.self] != record.stamp) {
    return false;
  }
  // Mostly no target changed (a document was edited): its targets need
  // not be looked at.
  if (!any_changed) return true;
  for (std::uint32_t id : record.all_targets) {
    if (id < changed.size() && changed[id]) return false;
  }
  return true;
}

}  // namespace

RecheckPlan PlanRecheck(
    const SiteTree& before, const SiteTree& now,
    const std::vector<DocumentRecord>& records,
    const std::vector<std::optional<platform::FileStamp>>& stamps,
    const std::vector<char>& changed, int jobs) {
  RecheckPlan plan;
  const std::vector<const DocumentRecord*> counterparts =
      Counterparts(before, now, records, plan.gone);
  plan.kept_from.assign(counterparts.size(), RecheckPlan::kRead);
  const bool any_changed = std::any_of(changed.begin(), changed.end(),
                                       [](char c) { return c != 0; });
  RunAll(
      counterparts.size(), jobs,
      [&](std::size_t d, int) {
        const DocumentRecord* record = counterparts[d];
        if (record != nullptr && Stays(*record, stamps, changed, any_changed)) {
          plan.kept_from[d] = static_cast<std::size_t>(record - records.data());
        }
      },
      SmallItems(counterparts.size(), jobs));
  for (std::size_t d = 0; d < counterparts.size(); ++d) {
    if (plan.kept_from[d] == RecheckPlan::kRead) plan.to_read.push_back(d);
  }
  return plan;
}

}  // namespace skeinly::site
