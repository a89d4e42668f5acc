#include "site/finding_groups.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/free_memory.h"
#include "scan/file_pattern.h"
#include "site/run_parallel.h"

namespace skeinly::site {

bool GroupLess(const Finding& a, const Finding& b) {
  return std::tie(a.kind, a.subject, a.advice) <
         std::tie(b.kind, b.subject, b.advice);
}

namespace {

// A group's place in report order: kind and the first bytes of the subject,
// compared as std::string compares them, decide most pairs without reading
// the group itself.
struct SortKey {
  FindingKind kind = FindingKind::kMissingFile;
  std::array<std::uint64_t, 2> head{};
  Finding* finding = nullptr;

  static SortKey Of(Finding& finding) {
    SortKey key{finding.kind, {}, &finding};
    const std::string& subject = finding.subject;
    for (std::size_t i = 0; i < 8 * key.head.size(); ++i) {
      const std::uint64_t byte =
          i < subject.size() ? static_cast<unsigned char>(subject[i]) : 0;
      key.head[i / 8] = key.head[i / 8] << 8 | byte;
    }
    return key;
  }

  // Short subjects are padded with 0 bytes: a tie of the heads is decided
  // by the groups.
  friend bool operator<(const SortKey& a, const SortKey& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.head != b.head) return a.head < b.head;
    return GroupLess(*a.finding, *b.finding);
  }
};

template <typename Raw>
std::size_t KeyHash(const Raw& finding) {
  std::size_t hash = HashText(finding.subject);
  hash ^=
      HashText(finding.advice) + 0x9e3779b97f4a7c15 + (hash << 6) + (hash >> 2);
  return hash ^ (static_cast<std::size_t>(finding.kind) * 0x9e3779b97f4a7c15);
}

}  // namespace

// The walk order of the documents by their names relative to the site
// folder: found from the folder's run of records and the name's place in
// it (the walk sorted each folder's documents), with no table of every
// document.
class WalkOrder {
 public:
  explicit WalkOrder(const std::vector<DocumentRecord>& documents)
      : documents_(documents) {
    for (std::size_t d = 0; d < documents.size(); ++d) {
      const DocumentRecord& record = documents[d];
      if (d > 0 && record.folder == documents[d - 1].folder) continue;
      const std::string_view folder(
          record.relative.data(), record.relative.size() - record.name.size());
      runs_.emplace(folder, Run{d, d});
    }
    for (auto& [folder, run] : runs_) {
      run.end = run.begin;
      while (run.end < documents.size() &&
             documents[run.end].folder == documents[run.begin].folder) {
        ++run.end;
      }
    }
  }

  // The walk index of the document `relative`; past every one for a name
  // that is no document of the check.
  std::size_t Of(std::string_view relative) const {
    const std::size_t slash = relative.rfind('/');
    const std::size_t name_at = slash == std::string_view::npos ? 0 : slash + 1;
    auto run = runs_.find(relative.substr(0, name_at));
    if (run == runs_.end()) return documents_.size();
    const std::string_view name = relative.substr(name_at);
    auto first =
        documents_.begin() + static_cast<std::ptrdiff_t>(run->second.begin);
    auto last =
        documents_.begin() + static_cast<std::ptrdiff_t>(run->second.end);
    auto at =
        std::lower_bound(first, last, name,
                         [](const DocumentRecord& record, std::string_view n) {
                           return scan::NameLessIgnoringCase(record.name, n);
                         });
    if (at == last || at->name != name) return documents_.size();
    return static_cast<std::size_t>(at - documents_.begin());
  }

 private:
  struct Run {
    std::size_t begin;
    std::size_t end;
  };
  const std::vector<DocumentRecord>& documents_;
  std::unordered_map<std::string_view, Run> runs_;
};

GroupTable::GroupTable(const std::vector<DocumentRecord>& documents,
                       std::size_t places_per_subject, bool held_places)
    : documents_(documents),
      cap_(places_per_subject),
      held_places_(held_places) {}

GroupTable::~GroupTable() = default;

void GroupTable::Add(const DocumentRecord& record,
                     std::vector<RawFinding>& raw) {
  for (RawFinding& finding : raw) Put</*kMove=*/true>(record, finding);
  Release(raw);
}

void GroupTable::Copy(const DocumentRecord& record,
                      const std::vector<RawFinding>& raw) {
  for (const RawFinding& finding : raw) Put</*kMove=*/false>(record, finding);
}

void GroupTable::Add(const DocumentRecord& record, RecordFindings& raw) {
  // A text goes into its group at its last place, moved.
  raw.TakeEach([&](RecordFindings::Taken finding) {
    if (finding.last) {
      Put</*kMove=*/true>(record, finding);
    } else {
      Put</*kMove=*/false>(record, finding);
    }
  });
  raw.Release();
}

void GroupTable::Copy(const DocumentRecord& record, const RecordFindings& raw) {
  for (const RecordFindings::View finding : raw) {
    Put</*kMove=*/false>(record, finding);
  }
}

void GroupTable::KeepDocumentNames() {
  std::size_t size = 0;
  for (const DocumentRecord& record : documents_)
    size += record.relative.size();
  names_.names.reserve(size);
  names_.ends.reserve(documents_.size());
  for (const DocumentRecord& record : documents_) {
    names_.names += record.relative;
    names_.ends.push_back(static_cast<std::uint32_t>(names_.names.size()));
  }
  names_kept_ = true;
}

void GroupTable::GiveHeldPlaces(SiteReport& report) {
  report.held_places = std::move(held_);
  report.document_names = std::exchange(names_, {});
  names_kept_ = false;
}

std::string_view GroupTable::DocumentName(std::uint32_t walk) const {
  if (!names_kept_) return documents_[walk].relative;
  return names_.Name(walk);
}

std::size_t GroupTable::Count() const {
  std::size_t count = 0;
  for (const Shard& shard : shards_) count += shard.groups.size();
  return count;
}

std::vector<Finding> GroupTable::Take(std::size_t more, int jobs) {
  std::array<std::size_t, kShards + 1> first{};
  for (std::size_t s = 0; s < kShards; ++s) {
    first[s + 1] = first[s] + shards_[s].groups.size();
  }
  const std::size_t count = first[kShards];
  // Each shard's groups are moved out and let go at once, so no group is
  // held twice; the report order is then made in place. The shards go a
  // few at a time, the memory they held given back to the system after
  // each few: it was taken on the threads that added the places, whose
  // free memory the threads making the report would not use.
  std::vector<Finding> groups;
  groups.reserve(count + more);
  groups.resize(count);
  if (held_places_) held_.resize(count);
  const std::size_t batch = static_cast<std::size_t>(std::max(8, jobs));
  for (std::size_t from = 0; from < kShards; from += batch) {
    const std::size_t to = std::min(kShards, from + batch);
    RunAll(to - from, jobs, [&](std::size_t i, int) {
      const std::size_t s = from + i;
      Shard& shard = shards_[s];
      Release(shard.numbers);
      for (std::size_t g = 0; g < shard.groups.size(); ++g) {
        groups[first[s] + g] = Made(shard.groups[g], first[s] + g);
      }
      Release(shard.groups);
    });
    platform::GiveBackFreeMemory();
  }
  std::vector<SortKey> keys(count);
  for (std::size_t i = 0; i < count; ++i) keys[i] = SortKey::Of(groups[i]);
  std::sort(keys.begin(), keys.end());
  // from[i]: the group that goes to place i, followed cycle by cycle.
  std::vector<std::uint32_t> from(count);
  for (std::size_t i = 0; i < count; ++i) {
    from[i] = static_cast<std::uint32_t>(keys[i].finding - groups.data());
  }
  Release(keys);
  for (std::size_t i = 0; i < count; ++i) {
    if (from[i] == i) continue;
    Finding held = std::move(groups[i]);
    std::size_t at = i;
    while (from[at] != i) {
      const std::size_t next = from[at];
      groups[at] = std::move(groups[next]);
      from[at] = static_cast<std::uint32_t>(at);
      at = next;
    }
    groups[at] = std::move(held);
    from[at] = static_cast<std::uint32_t>(at);
  }
  return groups;
}

template <bool kMove, typename Raw>
void GroupTable::Put(const DocumentRecord& record, Raw& finding) {
  auto pass = [](auto& text) -> decltype(auto) {
    if constexpr (kMove) {
      return std::move(text);
    } else {
      return static_cast<const std::string&>(text);
    }
  };
  HeldPlace place{static_cast<std::uint32_t>(&record - documents_.data()),
                  finding.line, finding.column, 0,
                  finding.reference_kind
                      ? static_cast<std::uint8_t>(
                            static_cast<int>(*finding.reference_kind) + 1)
                      : std::uint8_t{0}};
  // A reference is held once for a run of places that write it alike, as
  // the many places of one page or of one folder's pages do.
  // A reference that is its subject's own string (as a record holds a
  // reference written as its subject) is copied, the subject moved.
  const bool shared = static_cast<const void*>(&finding.reference) ==
                      static_cast<const void*>(&finding.subject);
  auto refer = [&](Group& group) {
    std::vector<std::string>& references = group.references;
    if (references.empty() || references.back() != finding.reference) {
      if (shared) {
        references.emplace_back(finding.reference);
      } else {
        references.push_back(pass(finding.reference));
      }
    }
    place.reference = static_cast<std::uint32_t>(references.size() - 1);
    group.places.push_back(place);
  };
  const std::size_t hash = KeyHash(finding);
  Shard& shard = shards_[hash % kShards];
  std::lock_guard<std::mutex> lock(shard.mutex);
  if (2 * (shard.groups.size() + 1) > shard.numbers.size()) Grow(shard);
  const std::size_t mask = shard.numbers.size() - 1;
  std::size_t at = (hash / kShards) & mask;
  for (; shard.numbers[at] != 0; at = (at + 1) & mask) {
    Group& group = shard.groups[shard.numbers[at] - 1];
    if (group.hash == hash && group.kind == finding.kind &&
        group.subject == finding.subject && group.advice == finding.advice) {
      if (place.document < group.places.back().document)
        group.in_walk_order = false;
      refer(group);
      if (cap_ > 0 && group.places.size() >= 2 * cap_) SortAndCap(group);
      return;
    }
  }
  shard.numbers[at] = static_cast<std::uint32_t>(shard.groups.size() + 1);
  Group& group = shard.groups.emplace_back();
  group.kind = finding.kind;
  group.hash = hash;
  refer(group);  // before the subject, which it may copy, is moved
  group.subject = pass(finding.subject);
  group.advice = pass(finding.advice);
}

void GroupTable::Grow(Shard& shard) {
  shard.numbers.assign(std::max<std::size_t>(64, 2 * shard.numbers.size()), 0);
  const std::size_t mask = shard.numbers.size() - 1;
  for (std::size_t g = 0; g < shard.groups.size(); ++g) {
    std::size_t at = (shard.groups[g].hash / kShards) & mask;
    while (shard.numbers[at] != 0) at = (at + 1) & mask;
    shard.numbers[at] = static_cast<std::uint32_t>(g + 1);
  }
}

// One document's places were added in its own order, by one thread: a
// stable sort by walk index puts the group's places in walk order, and the
// first cap_ of them are the first of every place the group will get.
void GroupTable::SortAndCap(Group& group) const {
  std::vector<HeldPlace>& places = group.places;
  if (!group.in_walk_order) {
    std::stable_sort(places.begin(), places.end(),
                     [](const HeldPlace& a, const HeldPlace& b) {
                       return a.document < b.document;
                     });
    group.in_walk_order = true;
  }
  if (cap_ == 0 || places.size() <= cap_) return;
  group.more_places += places.size() - cap_;
  places.resize(cap_);
  // Only the references the kept places use stay, renumbered in order.
  std::vector<std::string>& references = group.references;
  std::vector<std::uint32_t> renumbered(references.size(), 0xffffffff);
  std::vector<std::string> kept;
  for (HeldPlace& place : places) {
    std::uint32_t& number = renumbered[place.reference];
    if (number == 0xffffffff) {
      number = static_cast<std::uint32_t>(kept.size());
      kept.push_back(std::move(references[place.reference]));
    }
    place.reference = number;
  }
  references = std::move(kept);
}

Finding GroupTable::Made(Group& group, std::size_t index) {
  SortAndCap(group);
  Finding finding{group.kind,
                  std::move(group.subject),
                  std::move(group.advice),
                  {},
                  group.more_places};
  if (held_places_) {
    HeldPlaces& held = held_[index];
    held.places = std::move(group.places);
    held.references = std::move(group.references);
    held.places.shrink_to_fit();
    held.references.shrink_to_fit();
    finding.held = static_cast<std::uint32_t>(index + 1);
    return finding;
  }
  // Each reference is moved into the last place that uses it.
  std::vector<std::uint32_t> uses(group.references.size(), 0);
  for (const HeldPlace& place : group.places) ++uses[place.reference];
  finding.places.reserve(group.places.size());
  for (const HeldPlace& place : group.places) {
    std::string& reference = group.references[place.reference];
    finding.places.push_back(
        {std::string(DocumentName(place.document)), place.line, place.column,
         --uses[place.reference] == 0 ? std::move(reference) : reference,
         place.ReferenceKind()});
  }
  Release(group.places);
  Release(group.references);
  return finding;
}

namespace {

// Adds the findings of `record` to sorted `groups` (places after those
// already there); groups not there yet go to `fresh`, by key. `kept` tells,
// for each group added to, how many places it had before the first (else
// it stays kNoneAdded).
constexpr std::size_t kNoneAdded = static_cast<std::size_t>(-1);
void AddFindings(const DocumentRecord& record, bool with_anchors,
                 std::vector<Finding>& groups,
                 std::unordered_map<std::string, std::size_t>& fresh_of,
                 std::vector<Finding>& fresh, std::vector<std::size_t>& kept) {
  std::string key;
  auto add = [&](const auto& raw) {
    Place place{record.relative, raw.line, raw.column, raw.reference,
                raw.reference_kind};
    const Finding probe{raw.kind, raw.subject, raw.advice, {}};
    auto at = std::lower_bound(groups.begin(), groups.end(), probe, GroupLess);
    if (at != groups.end() && !GroupLess(probe, *at)) {
      std::size_t& before = kept[static_cast<std::size_t>(at - groups.begin())];
      if (before == kNoneAdded) before = at->places.size();
      at->places.push_back(std::move(place));
      return;
    }
    key.assign(1, static_cast<char>(raw.kind));
    key += raw.subject;
    key += '\0';
    key += raw.advice;
    auto [it, inserted] = fresh_of.try_emplace(key, fresh.size());
    if (inserted)
      fresh.push_back(Finding{raw.kind, raw.subject, raw.advice, {}});
    fresh[it->second].places.push_back(std::move(place));
  };
  for (const RecordFindings::View raw : record.findings) add(raw);
  if (with_anchors) {
    for (const RawFinding& raw : record.missing_anchors) add(raw);
  }
}

}  // namespace

void UpdateGroups(std::vector<Finding>& groups,
                  const std::vector<DocumentRecord>& documents,
                  std::vector<std::size_t> changed,
                  const std::vector<std::string>& gone,
                  const std::vector<Finding>* stale, int jobs) {
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  if (changed.empty() && gone.empty()) return;
  // Sorted: a place's document is found among them by a few comparisons,
  // with no hash of its name.
  std::vector<std::string_view> names(gone.begin(), gone.end());
  for (std::size_t d : changed) names.push_back(documents[d].relative);
  std::sort(names.begin(), names.end());
  auto drop_places = [&](Finding& group) {
    std::erase_if(group.places, [&](const Place& p) {
      return std::binary_search(names.begin(), names.end(),
                                std::string_view(p.document));
    });
  };
  // Only a group that lost places can have none left.
  bool emptied = true;
  if (stale != nullptr) {
    std::vector<std::size_t> looked;
    for (const Finding& key : *stale) {
      auto at = std::lower_bound(groups.begin(), groups.end(), key, GroupLess);
      if (at != groups.end() && !GroupLess(key, *at)) {
        looked.push_back(static_cast<std::size_t>(at - groups.begin()));
      }
    }
    std::sort(looked.begin(), looked.end());
    looked.erase(std::unique(looked.begin(), looked.end()), looked.end());
    emptied = false;
    for (std::size_t g : looked) {
      drop_places(groups[g]);
      emptied = emptied || groups[g].places.empty();
    }
  } else {
    RunAll(
        groups.size(), jobs,
        [&](std::size_t g, int) { drop_places(groups[g]); },
        SmallItems(groups.size(), jobs));
  }
  std::unordered_map<std::string, std::size_t> fresh_of;
  std::vector<Finding> fresh;
  std::vector<std::size_t> kept(groups.size(), kNoneAdded);
  for (std::size_t d : changed) {
    AddFindings(documents[d], /*with_anchors=*/true, groups, fresh_of, fresh,
                kept);
  }
  // Places come in walk order: those kept are, and so are those just added
  // after them (documents in walk order, each in its own order); the two
  // runs are merged. A new group got them in walk order already.
  const WalkOrder walk(documents);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (kept[g] == kNoneAdded) continue;
    std::vector<Place>& places = groups[g].places;
    std::inplace_merge(places.begin(),
                       places.begin() + static_cast<std::ptrdiff_t>(kept[g]),
                       places.end(), [&](const Place& x, const Place& y) {
                         return walk.Of(x.document) < walk.Of(y.document);
                       });
  }
  if (emptied) {
    std::erase_if(groups, [](const Finding& f) { return f.places.empty(); });
  }
  MergeGroups(groups, std::move(fresh));
}

// Sorts `fresh` and merges it into sorted `groups`.
void MergeGroups(std::vector<Finding>& groups, std::vector<Finding> fresh) {
  std::sort(fresh.begin(), fresh.end(), GroupLess);
  // A few (as after one document changed) are merged from the back, in
  // place: each group after the first of them moves once, and no buffer of
  // all of them is made.
  if (fresh.size() <= 8) {
    const std::size_t before = groups.size();
    groups.resize(before + fresh.size());
    std::size_t from = before;  // groups [0, from) not moved yet
    std::size_t to = groups.size();
    for (std::size_t f = fresh.size(); f-- > 0;) {
      while (from > 0 && GroupLess(fresh[f], groups[from - 1])) {
        groups[--to] = std::move(groups[--from]);
      }
      groups[--to] = std::move(fresh[f]);
    }
    return;
  }
  const std::size_t middle = groups.size();
  groups.insert(groups.end(), std::make_move_iterator(fresh.begin()),
                std::make_move_iterator(fresh.end()));
  std::inplace_merge(groups.begin(), groups.begin() + middle, groups.end(),
                     GroupLess);
}

std::vector<Finding> TakeFindings(std::vector<DocumentRecord>& documents,
                                  int jobs) {
  GroupTable table(documents);
  RunAll(documents.size(), jobs, [&](std::size_t d, int) {
    table.Add(documents[d], documents[d].findings);
  });
  return table.Take(0, jobs);
}

std::vector<Finding> GroupFileFindings(
    const std::vector<RawFinding>& findings) {
  std::vector<Finding> grouped;
  std::unordered_map<std::string, std::size_t> group_of;
  std::string key;
  for (const RawFinding& finding : findings) {
    key.assign(1, static_cast<char>(finding.kind));
    key += finding.subject;
    key += '\0';
    key += finding.advice;
    auto [it, inserted] = group_of.try_emplace(key, grouped.size());
    if (inserted) {
      grouped.push_back(
          Finding{finding.kind, finding.subject, finding.advice, {}});
    }
    grouped[it->second].places.push_back({finding.subject, 0, 0, {}, {}});
  }
  std::sort(grouped.begin(), grouped.end(), GroupLess);
  return grouped;
}

std::vector<Finding> MergedCopy(const std::vector<Finding>& kept,
                                std::vector<Finding> fresh, int jobs) {
  // Each copy is made in parallel, into the place the merge gives it.
  std::vector<Finding> merged(kept.size() + fresh.size());
  std::vector<std::size_t> place_of(kept.size());
  std::size_t out = 0;
  auto next = fresh.begin();
  for (std::size_t k = 0; k < kept.size(); ++k) {
    while (next != fresh.end() && GroupLess(*next, kept[k])) {
      merged[out++] = std::move(*next++);
    }
    place_of[k] = out++;
  }
  while (next != fresh.end()) merged[out++] = std::move(*next++);
  RunAll(
      kept.size(), jobs,
      [&](std::size_t k, int) { merged[place_of[k]] = kept[k]; },
      SmallItems(kept.size(), jobs));
  return merged;
}

}  // namespace skeinly::site
