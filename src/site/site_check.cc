#include "site/site_check.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/ascii.h"
#include "platform/available_cores.h"
#include "platform/real_path.h"
#include "scan/anchor_finder.h"
#include "scan/file_pattern.h"
#include "scan/html_references.h"
#include "scan/text_buffer.h"
#include "site/check_records.h"
#include "site/check_rules.h"
#include "site/document_scanner.h"
#include "site/site_report.h"
#include "site/site_walk.h"

namespace skeinly::site {

struct SiteCheck::State {
  std::string root;  // absolute, normalized, ending in "/"
  SiteTree tree;
  std::vector<DocumentRecord> documents;
  // Kept from one check to the next, so records that stay keep their
  // target numbers.
  std::unique_ptr<TargetTable> targets = std::make_unique<TargetTable>();
  bool complete = false;
  // The findings of the documents (not of folders, not orphans), grouped
  // and in report order, places in walk order; only after a complete check.
  std::vector<Finding> document_groups;
  // The page weights of the documents read, heaviest first.
  std::vector<PageWeight> weights;
  // By target number: how many entries of the records' found_targets name
  // it, so a later check recounts only the records it reads again.
  std::vector<std::uint32_t> link_counts;
};

namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(30);
// The steps after the documents are read look at the cancel flag once per
// this many items: an atomic load each, far apart enough to cost nothing.
constexpr std::size_t kCancelStride = 64;

// How many items of `count` a thread of RunParallel takes at once when
// each is small (a lookup, a copy): few enough to share the work evenly,
// many enough that the threads do not queue for the next number.
std::size_t SmallItems(std::size_t count, int jobs) {
  return std::max<std::size_t>(
      1, count / (8 * static_cast<std::size_t>(std::max(1, jobs))));
}

// Runs `work(i, worker)` for each i of `count` on `jobs` threads, `grain`
// items at a time, calling `progress(done)` on this thread meanwhile, and
// says how many ran: when `cancel` becomes true no more are started. A
// single piece of work (a second check after one document changed) runs on
// this thread: starting one would cost more than it.
template <typename Work>
std::size_t RunParallel(std::size_t count, int jobs,
                        const std::atomic<bool>& cancel,
                        const std::function<void(std::size_t)>& progress,
                        Work&& work, std::size_t grain = 1) {
  if (count <= 1) {
    std::size_t done = 0;
    if (count == 1 && !cancel.load(std::memory_order_relaxed)) {
      work(std::size_t{0}, 0);
      done = 1;
    }
    if (progress) progress(done);
    return done;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  int running = std::max(1, std::min<int>(jobs, static_cast<int>(count)));
  std::vector<std::thread> threads;
  const int total_threads = running;
  for (int t = 0; t < total_threads; ++t) {
    threads.emplace_back([&, t] {
      while (!cancel.load(std::memory_order_relaxed)) {
        const std::size_t begin = next.fetch_add(grain);
        if (begin >= count) break;
        const std::size_t end = std::min(count, begin + grain);
        for (std::size_t i = begin; i < end; ++i) work(i, t);
        done.fetch_add(end - begin, std::memory_order_relaxed);
      }
      std::lock_guard<std::mutex> lock(mutex);
      if (--running == 0) finished.notify_all();
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, kProgressInterval);
      if (progress) {
        lock.unlock();
        progress(done.load());
        lock.lock();
      }
    }
  }
  for (std::thread& thread : threads) thread.join();
  if (progress) progress(done.load());
  return done.load();
}

// RunParallel for work that is never cancelled and reports no progress.
template <typename Work>
void RunAll(std::size_t count, int jobs, Work&& work, std::size_t grain = 1) {
  static const std::atomic<bool> never{false};
  RunParallel(count, jobs, never, {}, std::forward<Work>(work), grain);
}

bool GroupLess(const Finding& a, const Finding& b) {
  return std::tie(a.kind, a.subject, a.advice) <
         std::tie(b.kind, b.subject, b.advice);
}

// The findings of documents grouped by kind, subject and advice as they
// are added, from several threads at once: each place is made once, where it
// is added, and carries the walk index of its document (its record's place
// in `documents`), so putting places into walk order looks nothing up by
// name.
class GroupTable {
 public:
  explicit GroupTable(const std::vector<DocumentRecord>& documents)
      : documents_(documents) {}

  // Moves the findings of `raw` into their groups, as places in `record`
  // (one of the documents), and releases `raw`.
  void Add(const DocumentRecord& record, std::vector<RawFinding>& raw) {
    for (RawFinding& finding : raw) Put</*kMove=*/true>(record, finding);
    Release(raw);
  }

  // As Add, leaving `raw` as it is.
  void Copy(const DocumentRecord& record, const std::vector<RawFinding>& raw) {
    for (const RawFinding& finding : raw) Put</*kMove=*/false>(record, finding);
  }

  // The number of groups; only while no thread adds.
  std::size_t Count() const {
    std::size_t count = 0;
    for (const Shard& shard : shards_) count += shard.groups.size();
    return count;
  }

  // Every group, in report order, places in walk order, with room for
  // `more` groups after them; only while no thread adds, and it empties the
  // table. The groups are made ready and moved out on up to `jobs` threads;
  // only their sort keys are sorted on this one.
  std::vector<Finding> Take(std::size_t more, int jobs) {
    std::array<std::size_t, kShards + 1> first{};
    for (std::size_t s = 0; s < kShards; ++s) {
      first[s + 1] = first[s] + shards_[s].groups.size();
    }
    std::vector<SortKey> keys(first[kShards]);
    RunAll(kShards, jobs, [&](std::size_t s, int) {
      Shard& shard = shards_[s];
      Release(shard.numbers);
      for (std::size_t g = 0; g < shard.groups.size(); ++g) {
        IntoWalkOrder(shard.groups[g]);
        keys[first[s] + g] = SortKey::Of(shard.groups[g].finding);
      }
    });
    std::sort(keys.begin(), keys.end());
    std::vector<Finding> groups;
    groups.reserve(keys.size() + more);
    groups.resize(keys.size());
    constexpr std::size_t kBatch = 1024;
    RunAll((keys.size() + kBatch - 1) / kBatch, jobs, [&](std::size_t b, int) {
      const std::size_t end = std::min(keys.size(), (b + 1) * kBatch);
      for (std::size_t i = b * kBatch; i < end; ++i) {
        groups[i] = std::move(*keys[i].finding);
      }
    });
    for (Shard& shard : shards_) Release(shard.groups);
    return groups;
  }

 private:
  struct Group {
    Finding finding;
    std::size_t hash = 0;
    std::vector<std::uint32_t> walk;  // of each place's document
  };
  // A group's place in report order: kind and the first bytes of the
  // subject, compared as std::string compares them, decide most pairs
  // without reading the group itself.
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
  struct Shard {
    std::mutex mutex;
    std::vector<Group> groups;
    std::vector<std::uint32_t> numbers;  // group number + 1; 0: empty
  };

  static std::size_t KeyHash(const RawFinding& finding) {
    std::size_t hash = HashText(finding.subject);
    hash ^= HashText(finding.advice) + 0x9e3779b97f4a7c15 + (hash << 6) +
            (hash >> 2);
    return hash ^ (static_cast<std::size_t>(finding.kind) * 0x9e3779b97f4a7c15);
  }

  template <bool kMove, typename Raw>
  void Put(const DocumentRecord& record, Raw& finding) {
    auto pass = [](auto& text) -> decltype(auto) {
      if constexpr (kMove) {
        return std::move(text);
      } else {
        return static_cast<const std::string&>(text);
      }
    };
    const auto walk = static_cast<std::uint32_t>(&record - documents_.data());
    Place place{record.relative, finding.line, finding.column,
                pass(finding.reference), finding.reference_kind};
    const std::size_t hash = KeyHash(finding);
    Shard& shard = shards_[hash % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    if (2 * (shard.groups.size() + 1) > shard.numbers.size()) Grow(shard);
    const std::size_t mask = shard.numbers.size() - 1;
    std::size_t at = (hash / kShards) & mask;
    for (; shard.numbers[at] != 0; at = (at + 1) & mask) {
      Group& group = shard.groups[shard.numbers[at] - 1];
      if (group.hash == hash && group.finding.kind == finding.kind &&
          group.finding.subject == finding.subject &&
          group.finding.advice == finding.advice) {
        group.finding.places.push_back(std::move(place));
        group.walk.push_back(walk);
        return;
      }
    }
    shard.numbers[at] = static_cast<std::uint32_t>(shard.groups.size() + 1);
    Group& group = shard.groups.emplace_back();
    group.finding = {
        finding.kind, pass(finding.subject), pass(finding.advice), {}};
    group.hash = hash;
    group.finding.places.push_back(std::move(place));
    group.walk.push_back(walk);
  }

  static void Grow(Shard& shard) {
    shard.numbers.assign(std::max<std::size_t>(64, 2 * shard.numbers.size()),
                         0);
    const std::size_t mask = shard.numbers.size() - 1;
    for (std::size_t g = 0; g < shard.groups.size(); ++g) {
      std::size_t at = (shard.groups[g].hash / kShards) & mask;
      while (shard.numbers[at] != 0) at = (at + 1) & mask;
      shard.numbers[at] = static_cast<std::uint32_t>(g + 1);
    }
  }

  // One document's places were added in its own order, by one thread: a
  // stable sort by walk index puts the group's places in walk order.
  static void IntoWalkOrder(Group& group) {
    const std::vector<std::uint32_t>& walk = group.walk;
    std::vector<Place>& places = group.finding.places;
    if (!std::is_sorted(walk.begin(), walk.end())) {
      std::vector<std::uint32_t> at(places.size());
      for (std::size_t i = 0; i < at.size(); ++i) {
        at[i] = static_cast<std::uint32_t>(i);
      }
      std::stable_sort(
          at.begin(), at.end(),
          [&](std::uint32_t a, std::uint32_t b) { return walk[a] < walk[b]; });
      std::vector<Place> sorted;
      sorted.reserve(places.size());
      for (std::uint32_t i : at) sorted.push_back(std::move(places[i]));
      places = std::move(sorted);
    }
    Release(group.walk);
  }

  const std::vector<DocumentRecord>& documents_;
  std::array<Shard, kShards> shards_;
};

// Fills each document's missing_anchors from its fragments and the anchors
// of their targets (`by_target`: the document of each target number), and
// says which documents it filled. With `groups`, the missing anchors go
// there instead. When `cancel` becomes true it stops early, leaving the
// records' missing anchors (and `groups`) partial.
std::vector<std::size_t> FindMissingAnchors(
    const std::string& root, std::vector<DocumentRecord>& documents,
    TargetTable& targets, platform::FileSystem& fs,
    const std::vector<std::size_t>& read,
    const std::vector<const DocumentRecord*>& by_target, int jobs,
    GroupTable* groups, const std::atomic<bool>& cancel) {
  // Only the documents read now, and those with a fragment into one of them
  // or into a file that is no document of the site (read from disk each
  // time), can have other missing anchors than at the last check.
  std::vector<char> read_now(by_target.size(), 0);
  std::vector<char> evaluate(documents.size(), 0);
  for (std::size_t d : read) {
    read_now[documents[d].self] = 1;
    evaluate[d] = 1;
  }
  std::unordered_map<std::uint32_t, std::vector<std::string>> other_anchors;
  std::vector<std::size_t> work;
  for (std::size_t d = 0; d < documents.size(); ++d) {
    if (d % kCancelStride == 0 && cancel.load(std::memory_order_relaxed)) {
      return work;
    }
    for (const FragmentReference& fragment : documents[d].fragments) {
      const DocumentRecord* doc = by_target[fragment.target];
      if (doc != nullptr && doc->loaded) {
        if (read_now[fragment.target]) evaluate[d] = 1;
        continue;
      }
      evaluate[d] = 1;
      if (other_anchors.contains(fragment.target)) continue;
      std::string path = targets.With(
          fragment.target, [](TargetTable::Target& t) { return t.path; });
      std::optional<std::string> text = fs.ReadFile(path);
      other_anchors.emplace(fragment.target, text ? scan::FindAnchors(*text)
                                                  : std::vector<std::string>{});
    }
    if (evaluate[d]) work.push_back(d);
  }
  RunParallel(work.size(), jobs, cancel, {}, [&](std::size_t i, int) {
    DocumentRecord& record = documents[work[i]];
    record.missing_anchors.clear();
    for (const FragmentReference& fragment : record.fragments) {
      const DocumentRecord* doc = by_target[fragment.target];
      const std::vector<std::string>& anchors =
          doc != nullptr && doc->loaded ? doc->anchors
                                        : other_anchors.at(fragment.target);
      const std::string_view reference =
          std::string_view(record.fragment_texts)
              .substr(fragment.at, fragment.size);
      const std::string part = scan::ReferenceFragment(reference);
      if (std::binary_search(anchors.begin(), anchors.end(), part)) continue;
      const std::string target = targets.With(
          fragment.target, [](TargetTable::Target& t) { return t.path; });
      record.missing_anchors.push_back(
          {FindingKind::kMissingAnchor, SubjectOf(root, target) + "#" + part,
           "no element has id=\"" + part + "\" or name=\"" + part + "\"",
           fragment.line, fragment.column, std::string(reference),
           fragment.kind});
    }
    if (groups != nullptr) groups->Add(record, record.missing_anchors);
  });
  return work;
}

// True for a document that is a page, not a style sheet: only pages have a
// weight and count as the site's documents.
bool IsPage(const DocumentRecord& record) {
  return !scan::IsStyleSheetName(record.name);
}

// Heaviest first; documents of one weight by name.
bool HeavierPage(const PageWeight& a, const PageWeight& b) {
  if (a.TotalBytes() != b.TotalBytes()) return a.TotalBytes() > b.TotalBytes();
  return a.document < b.document;
}

// The weights of the loaded documents, heaviest first. With the sorted
// weights of the last complete check (`before`, moved from), only those
// of the documents read now (`read`) and of those gone are taken out and
// put in.
std::vector<PageWeight> SortedWeights(
    std::vector<PageWeight>* before,
    const std::vector<DocumentRecord>& documents,
    const std::vector<std::size_t>& read,
    const std::vector<std::string>& gone) {
  std::vector<PageWeight> fresh;
  if (before == nullptr) {
    // Sorted as small keys (most weights differ), then put in order once.
    struct Key {
      std::int64_t total;
      const PageWeight* weight;
    };
    std::vector<Key> keys;
    keys.reserve(documents.size());
    for (const DocumentRecord& record : documents) {
      if (record.loaded && IsPage(record)) {
        keys.push_back({record.weight.TotalBytes(), &record.weight});
      }
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      if (a.total != b.total) return a.total > b.total;
      return HeavierPage(*a.weight, *b.weight);
    });
    fresh.reserve(keys.size());
    for (const Key& key : keys) fresh.push_back(*key.weight);
    return fresh;
  }
  std::unordered_set<std::string_view> stale(gone.begin(), gone.end());
  for (std::size_t d : read) {
    stale.insert(documents[d].relative);
    if (documents[d].loaded && IsPage(documents[d])) {
      fresh.push_back(documents[d].weight);
    }
  }
  std::sort(fresh.begin(), fresh.end(), HeavierPage);
  std::vector<PageWeight> weights;
  weights.reserve(before->size() + fresh.size());
  auto next = fresh.begin();
  for (PageWeight& weight : *before) {
    if (stale.count(weight.document) > 0) continue;
    while (next != fresh.end() && HeavierPage(*next, weight)) {
      weights.push_back(std::move(*next++));
    }
    weights.push_back(std::move(weight));
  }
  weights.insert(weights.end(), std::make_move_iterator(next),
                 std::make_move_iterator(fresh.end()));
  return weights;
}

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
  auto add = [&](const RawFinding& raw) {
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
  for (const RawFinding& raw : record.findings) add(raw);
  if (with_anchors) {
    for (const RawFinding& raw : record.missing_anchors) add(raw);
  }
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

// The documents' findings grouped by kind, subject and advice, in report
// order, places in walk order; the records give them up. For a cancelled
// Check again: no later check starts from its records.
std::vector<Finding> TakeFindings(std::vector<DocumentRecord>& documents,
                                  int jobs) {
  GroupTable table(documents);
  RunAll(documents.size(), jobs, [&](std::size_t d, int) {
    table.Add(documents[d], documents[d].findings);
  });
  return table.Take(0, jobs);
}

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

// Brings `groups` (as GroupFindings made them at the last check) up to
// date when only the documents `changed` (indexes into `documents`) and
// those of `gone` (names) have other findings now.
void UpdateGroups(std::vector<Finding>& groups,
                  const std::vector<DocumentRecord>& documents,
                  std::vector<std::size_t> changed,
                  const std::vector<std::string>& gone, int jobs) {
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  if (changed.empty() && gone.empty()) return;
  // Sorted: a place's document is found among them by a few comparisons,
  // with no hash of its name.
  std::vector<std::string_view> stale(gone.begin(), gone.end());
  for (std::size_t d : changed) stale.push_back(documents[d].relative);
  std::sort(stale.begin(), stale.end());
  RunAll(
      groups.size(), jobs,
      [&](std::size_t g, int) {
        std::erase_if(groups[g].places, [&](const Place& p) {
          return std::binary_search(stale.begin(), stale.end(),
                                    std::string_view(p.document));
        });
      },
      SmallItems(groups.size(), jobs));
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
  groups.erase(
      std::remove_if(groups.begin(), groups.end(),
                     [](const Finding& f) { return f.places.empty(); }),
      groups.end());
  MergeGroups(groups, std::move(fresh));
}

// True when `now` has the folders of `before`, in the same order, with the
// same documents each.
bool SameDocuments(const SiteTree& before, const SiteTree& now) {
  if (before.folders.size() != now.folders.size()) return false;
  for (std::size_t f = 0; f < now.folders.size(); ++f) {
    if (before.folders[f].path != now.folders[f].path ||
        before.folders[f].documents != now.folders[f].documents) {
      return false;
    }
  }
  return true;
}

// A record of the document `name` of folder `f`, not read yet.
DocumentRecord NewRecord(const SiteTree& tree, std::size_t f,
                         const std::string& name) {
  DocumentRecord record;
  record.folder = f;
  record.name = name;
  record.relative = tree.folders[f].relative + name;
  return record;
}

}  // namespace

SiteCheck::SiteCheck(SiteCheckOptions options, platform::FileSystem& fs,
                     platform::FolderReader& reader,
                     platform::PictureSizes& pictures)
    : options_(std::move(options)),
      fs_(fs),
      reader_(reader),
      pictures_(pictures) {}

SiteCheck::~SiteCheck() {
  if (discard_.joinable()) discard_.join();
}

SiteReport SiteCheck::Run(const std::atomic<bool>& cancel,
                          const ProgressFunction& progress) {
  return Check(cancel, progress, /*again=*/false);
}

SiteReport SiteCheck::Recheck(const std::atomic<bool>& cancel,
                              const ProgressFunction& progress) {
  return Check(cancel, progress, /*again=*/state_ && state_->complete);
}

SiteReport SiteCheck::Check(const std::atomic<bool>& cancel,
                            const ProgressFunction& progress, bool again) {
  std::unique_ptr<State> old = std::move(state_);
  if (!again) old.reset();
  auto state = std::make_unique<State>();
  std::string root = options_.site_folder;
  if (!root.starts_with('/')) root = platform::CurrentFolder() + "/" + root;
  root = NormalizePath(root);
  state->root = root == "/" ? root : root + "/";
  const int jobs =
      options_.jobs > 0 ? options_.jobs : platform::AvailableCores();

  const CheckRules rules(options_, state->root);
  SiteReport report;
  report.site_folder = state->root;
  // A second check tells what changed from the stamps the walk reads.
  state->tree = WalkSite(state->root, reader_, cancel,
                         [&](const std::string& folder) {
                           if (progress) progress({0, 0, folder});
                         },
                         {.jobs = jobs,
                          .stamps = old != nullptr,
                          .selection = &rules.selection()});
  report.readable = state->tree.readable;

  report.folders = state->tree.folders.size();
  if (!state->tree.readable) {
    report.complete = !cancel.load();
    return report;
  }
  // A link that now leads out of the site, or back into it, changes what
  // the paths through it are: everything is read again.
  if (old && old->tree.leaving != state->tree.leaving) old.reset();

  // The documents, in walk order. When the folders and their documents are
  // those of the last check, its records are taken over as they are, each
  // at its own place.
  const bool same_documents = old && SameDocuments(old->tree, state->tree);
  if (same_documents) {
    state->documents = std::move(old->documents);
  } else {
    std::size_t document_count = 0;
    for (const SiteFolder& folder : state->tree.folders) {
      document_count += folder.documents.size();
    }
    state->documents.reserve(document_count);
    for (std::size_t f = 0; f < state->tree.folders.size(); ++f) {
      for (const std::string& name : state->tree.folders[f].documents) {
        state->documents.push_back(NewRecord(state->tree, f, name));
      }
    }
  }
  report.documents = static_cast<std::size_t>(
      std::count_if(state->documents.begin(), state->documents.end(), IsPage));

  // Which documents to read: all, or on a second check those that changed.
  std::vector<std::size_t> to_read;
  std::vector<std::string> gone;  // documents of the last check not here now
  // The last check's records moved into this one's.
  std::vector<char> moved_out;
  if (old) {
    // For each folder whose listing changed, the names (letter case folded)
    // that came or went: only a target whose way passes one of them can
    // resolve differently now.
    std::unordered_map<std::string, const SiteFolder*> old_folders;
    for (const SiteFolder& folder : old->tree.folders) {
      old_folders.emplace(folder.path, &folder);
    }
    std::unordered_map<std::string, std::unordered_set<std::string>>
        changed_names;
    auto differ = [&](const std::string& path,
                      const std::vector<std::string>& before,
                      const std::vector<std::string>& now) {
      std::vector<std::string> difference;
      std::set_symmetric_difference(before.begin(), before.end(), now.begin(),
                                    now.end(), std::back_inserter(difference));
      if (difference.empty()) return;
      auto& names = changed_names[path];
      for (const std::string& name : difference) {
        names.insert(platform::FoldedName(name));
      }
    };
    // For each folder: its counterpart in the last check, if any.
    std::vector<const SiteFolder*> before_of(state->tree.folders.size(),
                                             nullptr);
    for (std::size_t f = 0; f < state->tree.folders.size(); ++f) {
      const SiteFolder& folder = state->tree.folders[f];
      auto was = old_folders.find(folder.path);
      static const std::vector<std::string> kNone;
      const SiteFolder* before =
          was == old_folders.end() ? nullptr : was->second;
      before_of[f] = before;
      differ(folder.path, before ? before->listing : kNone, folder.listing);
      if (before) old_folders.erase(was);
    }
    for (const auto& [path, folder] : old_folders) {
      differ(path, folder->listing, {});
    }
    // Targets whose length changed, or whose way passes a name that came or
    // went.
    state->targets = std::move(old->targets);
    TargetTable& targets = *state->targets;
    std::vector<std::uint32_t> ids = targets.AllIds();
    std::vector<char> changed(targets.IdBound(), 0);
    // The documents of the last check are targets too (their own numbers):
    // the one query of each target gives the document's stamp as well.
    std::vector<char> is_document(changed.size(), 0);
    for (const DocumentRecord& record :
         same_documents ? state->documents : old->documents) {
      if (record.self < is_document.size()) is_document[record.self] = 1;
    }
    std::vector<std::optional<platform::FileStamp>> stamps(changed.size());
    std::unordered_map<std::string_view, const SiteFolder*> walked;
    for (const SiteFolder& folder : state->tree.folders) {
      walked.emplace(folder.path, &folder);
    }
    // What the walk read of `path`: nullopt when its folder was not walked
    // or gave no stamps, else its stamp (nullopt: not listed, or no regular
    // file).
    auto walked_stamp = [&](std::string_view path)
        -> std::optional<std::optional<platform::FileStamp>> {
      const std::size_t slash = path.rfind('/');
      auto folder = walked.find(path.substr(0, slash + 1));
      if (folder == walked.end()) return std::nullopt;
      const std::vector<std::string>& listing = folder->second->listing;
      auto at = std::lower_bound(listing.begin(), listing.end(),
                                 path.substr(slash + 1));
      if (at == listing.end() || *at != path.substr(slash + 1)) {
        return std::optional<platform::FileStamp>();
      }
      const auto& stamps = folder->second->stamps;
      if (stamps.empty()) return std::nullopt;
      return stamps[static_cast<std::size_t>(at - listing.begin())];
    };
    // Each target is one thread's: no lock is taken.
    RunParallel(
        ids.size(), jobs, cancel, {},
        [&](std::size_t i, int) {
          const std::uint32_t id = ids[i];
          TargetTable::Target& target = targets.Unlocked(id);
          const std::string& path = target.path;
          const std::optional<std::uint64_t> was = target.length;
          const bool picture = target.picture_read;
          // The walk has just read the stamps of the files in the site's
          // folders (and a name it does not list is missing); others are
          // asked.
          const std::optional<std::optional<platform::FileStamp>> read =
              walked_stamp(path);
          std::optional<platform::FileStamp> stamp;
          if (read) {
            stamp = *read;
          } else if (is_document[id] || picture) {
            stamp = fs_.Stamp(path);
          }
          std::optional<std::uint64_t> now;
          if (read || is_document[id] || picture) {
            if (stamp) now = stamp->size;
          } else {
            now = fs_.FileLength(path);
          }
          if (is_document[id]) stamps[id] = stamp;
          // A picture's size may change with any byte.
          const bool picture_changed =
              picture && (now != was || stamp != target.picture_stamp);
          target.length = now;
          if (picture_changed) target.picture_read = false;
          // A verdict tells only missing, empty or not.
          auto kind = [](const std::optional<std::uint64_t>& length) {
            return !length ? 0 : *length == 0 ? 1 : 2;
          };
          if (kind(now) != kind(was) || picture_changed) {
            changed[id] = 1;
            return;
          }
          if (changed_names.empty()) return;
          for (std::size_t slash = path.find('/'); slash != std::string::npos;
               slash = path.find('/', slash + 1)) {
            auto names = changed_names.find(path.substr(0, slash + 1));
            if (names == changed_names.end()) continue;
            std::size_t end = std::min(path.find('/', slash + 1), path.size());
            if (names->second.count(platform::FoldedName(
                    path.substr(slash + 1, end - slash - 1))) > 0) {
              changed[id] = 1;
              return;
            }
          }
        },
        SmallItems(ids.size(), jobs));
    // Records of both checks come in walk order, folder by folder, so a
    // folder whose documents are the same names has its records in the same
    // order as before.
    std::vector<std::size_t> old_start(old->tree.folders.size() + 1, 0);
    for (std::size_t f = 0; f < old->tree.folders.size(); ++f) {
      old_start[f + 1] = old_start[f] + old->tree.folders[f].documents.size();
    }
    // A candidate for staying: same folder, same documents in it.
    std::vector<DocumentRecord*> previous(state->documents.size(), nullptr);
    std::vector<char> old_matched(old->tree.folders.size(), 0);
    std::size_t first = 0;
    if (same_documents) {
      for (std::size_t d = 0; d < state->documents.size(); ++d) {
        previous[d] = &state->documents[d];
      }
    }
    for (std::size_t f = 0; !same_documents && f < state->tree.folders.size();
         ++f) {
      const SiteFolder& folder = state->tree.folders[f];
      const SiteFolder* before = before_of[f];
      if (before != nullptr) {
        const std::size_t o =
            static_cast<std::size_t>(before - old->tree.folders.data());
        old_matched[o] = 1;
        if (before->documents == folder.documents) {
          for (std::size_t k = 0; k < folder.documents.size(); ++k) {
            previous[first + k] = &old->documents[old_start[o] + k];
          }
        } else {
          const std::unordered_set<std::string_view> now(
              folder.documents.begin(), folder.documents.end());
          for (std::size_t k = 0; k < before->documents.size(); ++k) {
            if (now.count(before->documents[k]) == 0) {
              gone.push_back(old->documents[old_start[o] + k].relative);
            }
          }
        }
      }
      first += folder.documents.size();
    }
    for (std::size_t o = 0; !same_documents && o < old->tree.folders.size();
         ++o) {
      if (old_matched[o]) continue;
      for (std::size_t i = old_start[o]; i < old_start[o + 1]; ++i) {
        gone.push_back(old->documents[i].relative);
      }
    }
    // Which records stay: their document, its folder's file list and their
    // targets are as they were.
    std::vector<char> stays(state->documents.size(), 0);
    moved_out.assign(old->documents.size(), 0);
    RunParallel(
        state->documents.size(), jobs, cancel, {},
        [&](std::size_t d, int) {
          const DocumentRecord* before = previous[d];
          if (before == nullptr || !before->loaded) return;
          if (stamps[before->self] != before->stamp) return;
          for (std::uint32_t id : before->all_targets) {
            if (id < changed.size() && changed[id]) return;
          }
          stays[d] = 1;
        },
        SmallItems(state->documents.size(), jobs));
    for (std::size_t d = 0; d < state->documents.size(); ++d) {
      DocumentRecord& record = state->documents[d];
      if (!stays[d]) {
        to_read.push_back(d);
        if (same_documents) {
          // The last check's record goes: its links no longer count.
          for (std::uint32_t id : record.found_targets) --old->link_counts[id];
          record = NewRecord(state->tree, record.folder, record.name);
        }
        continue;
      }
      if (same_documents) continue;
      const std::size_t keep_folder = record.folder;
      moved_out[static_cast<std::size_t>(previous[d] - old->documents.data())] =
          1;
      record = std::move(*previous[d]);
      record.folder = keep_folder;
    }
  } else {
    for (std::size_t d = 0; d < state->documents.size(); ++d) {
      to_read.push_back(d);
    }
  }

  // The documents, in parallel: each worker keeps its own text and its
  // listings from one document to the next.
  auto bounds = std::make_unique<SiteBounds>(state->root, state->tree);
  auto lengths = std::make_unique<SharedQueries>(
      fs_, state->root, !state->tree.linked_folders, *bounds);
  // The walk has just listed every folder: the documents' references are
  // resolved against those listings, with or without the final "/".
  for (const SiteFolder& folder : state->tree.folders) {
    lengths->KnowListing(folder.path, folder.listing);
    if (folder.path.size() > 1) {
      lengths->KnowListing(folder.path.substr(0, folder.path.size() - 1),
                           folder.listing);
    }
  }

  DocumentScanner scanner(state->root, state->tree, *state->targets, *lengths,
                          pictures_, rules, options_.keep_for_recheck);
  struct Worker {
    std::unique_ptr<WorkerFileSystem> fs;
    std::unique_ptr<scan::TextBuffer> editor1;
    // The folder of the documents `in_folder` was started for: a new folder
    // starts anew, so a worker holds the listings and the file list of one
    // folder at a time.
    std::unique_ptr<DocumentScanner::FolderState> in_folder;
    std::size_t folder = static_cast<std::size_t>(-1);
    // For a check that keeps nothing for later: the targets its documents
    // lead to, by number, instead of a list in each record.
    std::vector<char> linked;
    // For a check that keeps its records: how many links of the documents
    // it read lead to each target, by number.
    std::vector<std::uint32_t> counts;
  };
  const int threads =
      std::max(1, std::min<int>(jobs, static_cast<int>(to_read.size())));
  std::vector<Worker> workers(static_cast<std::size_t>(threads));
  for (Worker& worker : workers) {
    worker.fs = std::make_unique<WorkerFileSystem>(*lengths);
    worker.editor1 = std::make_unique<scan::TextBuffer>(*worker.fs);
  }
  // A check that keeps nothing for later groups each document's findings
  // as soon as it is read; a first check that keeps them groups copies, so
  // that its report, complete or cancelled, starts from groups made by then.
  std::unique_ptr<GroupTable> once;
  std::unique_ptr<GroupTable> early;
  if (!options_.keep_for_recheck) {
    once = std::make_unique<GroupTable>(state->documents);
  } else if (!old) {
    early = std::make_unique<GroupTable>(state->documents);
  }
  const std::size_t already = state->documents.size() - to_read.size();
  report.documents_read = RunParallel(
      to_read.size(), threads, cancel,
      [&](std::size_t done) {
        if (progress) {
          progress({already + done, state->documents.size(), std::string(),
                    SiteStep::kDocuments});
        }
      },
      [&](std::size_t i, int t) {
        Worker& worker = workers[static_cast<std::size_t>(t)];
        DocumentRecord& record = state->documents[to_read[i]];
        if (record.folder != worker.folder) {
          worker.in_folder.reset();  // before the next one is made
          worker.in_folder = scanner.StartFolder(record.folder, *worker.fs);
          worker.folder = record.folder;
        }
        scanner.Scan(record, *worker.editor1, *worker.fs, *worker.in_folder);
        if (once) {
          once->Add(record, record.findings);
          for (std::uint32_t id : record.found_targets) {
            if (id >= worker.linked.size()) {
              worker.linked.resize(
                  std::max<std::size_t>(id + 1, 2 * worker.linked.size()), 0);
            }
            worker.linked[id] = 1;
          }
          Release(record.found_targets);
        } else {
          if (early) early->Copy(record, record.findings);
          std::vector<std::uint32_t>& counts = worker.counts;
          for (std::uint32_t id : record.found_targets) {
            if (id >= counts.size()) {
              counts.resize(std::max<std::size_t>(id + 1, 2 * counts.size()),
                            0);
            }
            ++counts[id];
          }
        }
        // Keep no document text between documents beyond the buffer.
        worker.editor1->SetText(std::string());
      });
  std::vector<char> linked_by_workers;
  std::vector<std::uint32_t> counted;  // the links of the documents read
  for (const Worker& worker : workers) {
    if (worker.counts.size() > counted.size()) {
      counted.resize(worker.counts.size(), 0);
    }
    for (std::size_t id = 0; id < worker.counts.size(); ++id) {
      counted[id] += worker.counts[id];
    }
    if (worker.linked.size() > linked_by_workers.size()) {
      linked_by_workers.resize(worker.linked.size(), 0);
    }
    for (std::size_t id = 0; id < worker.linked.size(); ++id) {
      linked_by_workers[id] |= worker.linked[id];
    }
  }
  workers.clear();

  state->complete = !cancel.load();

  // Target numbers are dense: tables by number, not hash sets.
  const std::size_t id_bound = state->targets->IdBound();
  std::vector<char> linked = std::move(linked_by_workers);
  linked.resize(id_bound, 0);
  // The counts serve only orphans and a later check, both of which a
  // cancelled check has none of (a Recheck after it is a Run).
  if (options_.keep_for_recheck && state->complete) {
    std::vector<std::uint32_t>& counts = state->link_counts;
    if (old) {
      // Only the records read again, and those gone, change the counts.
      counts = std::move(old->link_counts);
      counts.resize(id_bound, 0);
      for (std::size_t i = 0; i < old->documents.size(); ++i) {
        if (moved_out[i]) continue;
        for (std::uint32_t id : old->documents[i].found_targets) --counts[id];
      }
      counted.resize(id_bound, 0);
      for (std::size_t id = 0; id < id_bound; ++id) counts[id] += counted[id];
    } else {
      counts = std::move(counted);
      counts.resize(id_bound, 0);
    }
    for (std::size_t id = 0; id < id_bound; ++id) {
      if (counts[id] > 0) linked[id] = 1;
    }
  }
  report.weights = SortedWeights(old ? &old->weights : nullptr,
                                 state->documents, to_read, gone);
  // A cancelled check has no anchors and no orphans: they need every
  // document. A Cancel during either step stops it so.
  std::vector<std::size_t> changed_findings = to_read;
  auto step = [&](SiteStep now) {
    if (progress) {
      progress({state->documents.size(), state->documents.size(), std::string(),
                now});
    }
  };
  if (state->complete) {
    step(SiteStep::kAnchors);
    // Only a check that read every document knows each document's number
    // (a record not read has none).
    std::vector<const DocumentRecord*> by_target(id_bound, nullptr);
    for (const DocumentRecord& record : state->documents) {
      if (by_target[record.self] == nullptr) by_target[record.self] = &record;
    }
    std::vector<std::size_t> anchors =
        FindMissingAnchors(state->root, state->documents, *state->targets, fs_,
                           to_read, by_target, jobs, once.get(), cancel);
    state->complete = !cancel.load();
    changed_findings.insert(changed_findings.end(), anchors.begin(),
                            anchors.end());
  }
  if (!options_.keep_for_recheck) {
    // The anchor pass was the last to read these: they go before the report
    // is made.
    for (DocumentRecord& record : state->documents) {
      Release(record.anchors);
      Release(record.fragments);
      Release(record.fragment_texts);
      Release(record.found_targets);
      Release(record.all_targets);
    }
  }
  if (old && state->complete) {
    state->document_groups = std::move(old->document_groups);
    UpdateGroups(state->document_groups, state->documents, changed_findings,
                 gone, jobs);
  } else if (early) {
    if (state->complete) {
      RunAll(state->documents.size(), jobs, [&](std::size_t d, int) {
        const DocumentRecord& record = state->documents[d];
        early->Copy(record, record.missing_anchors);
      });
    }
    // With room for the few groups a later check adds.
    state->document_groups = early->Take(early->Count() / 32 + 8, jobs);
  } else if (!once) {
    // A cancelled Check again (the other ways are above).
    state->document_groups = TakeFindings(state->documents, jobs);
  }

  // The findings of folders and orphans, grouped like those of documents.

  std::vector<Finding> grouped;
  std::unordered_map<std::string, std::size_t> group_of;
  std::string key;
  auto add = [&](FindingKind kind, const std::string& subject,
                 const std::string& advice, skeinly::site::Place place) {
    key.assign(1, static_cast<char>(kind));
    key += subject;
    key += '\0';
    key += advice;
    auto [it, inserted] = group_of.try_emplace(key, grouped.size());
    if (inserted) grouped.push_back(Finding{kind, subject, advice, {}});
    grouped[it->second].places.push_back(std::move(place));
  };
  for (const std::string& folder : state->tree.unreadable) {
    add(FindingKind::kUnreadable, folder, "the folder cannot be read",
        {folder, 0, 0, {}, {}});
  }
  for (const LeavingLink& link : state->tree.leaving) {
    add(FindingKind::kLeavesSite, link.relative,
        "a symbolic link to " + link.target +
            ", outside the site folder: it is not checked",
        {link.relative, 0, 0, {}, {}});
  }
  // Orphans: files under the site no document leads to, but entry pages.

  if (state->complete) {
    step(SiteStep::kOrphans);
    // The documents' own numbers are known: they come in walk order.
    std::size_t next_document = 0;
    std::size_t looked_at = 0;
    for (const SiteFolder& folder : state->tree.folders) {
      if (!state->complete) break;
      auto check = [&](const std::string& name, bool document) {
        if (!state->complete) return;
        if (looked_at++ % kCancelStride == 0 &&
            cancel.load(std::memory_order_relaxed)) {
          state->complete = false;
          return;
        }
        std::optional<std::uint32_t> id;
        if (document) {
          const DocumentRecord& record = state->documents[next_document++];
          // Said to be unreadable, and nothing more.
          if (record.unreadable) return;
          id = record.self;
        }
        if (document && rules.IsEntryPage(folder.relative + name)) return;
        if (!id) id = state->targets->Find(NormalizePath(folder.path + name));
        if (id && linked[*id]) return;
        const std::string relative = folder.relative + name;
        if (!document) {
          if (const int error = lengths->ResolveError(folder.path + name)) {
            add(FindingKind::kUnreadable, relative, platform::ErrorWords(error),
                {relative, 0, 0, {}, {}});
            return;
          }
        }
        add(FindingKind::kOrphan, relative, "no document links to it",
            {relative, 0, 0, {}, {}});
      };
      for (const std::string& name : folder.documents) check(name, true);
      for (const std::string& name : folder.pictures) check(name, false);
    }
  }
  if (!state->complete) {
    // Stopped in the anchor pass or among the orphans: what those found is
    // partial, so the report has none of either.
    std::erase_if(grouped, [](const Finding& finding) {
      return finding.kind == FindingKind::kOrphan;
    });
  }
  // Folders' and orphans' groups never share a key with documents' ones.

  std::sort(grouped.begin(), grouped.end(), GroupLess);
  if (once) {
    // The report is the table's groups, with room for these: no second
    // copy of them is made.
    report.findings = once->Take(grouped.size(), jobs);
    MergeGroups(report.findings, std::move(grouped));
  } else if (!state->complete) {
    // No later check starts from a cancelled one's groups: they are the
    // report's.
    report.findings = std::move(state->document_groups);
    MergeGroups(report.findings, std::move(grouped));
  } else {
    // The kept groups stay for the next check, so the report gets copies:
    // made in parallel, each into the place the merge gives it.
    const std::vector<Finding>& kept = state->document_groups;
    report.findings.resize(kept.size() + grouped.size());
    std::vector<std::size_t> place_of(kept.size());
    std::size_t out = 0;
    auto next = grouped.begin();
    for (std::size_t k = 0; k < kept.size(); ++k) {
      while (next != grouped.end() && GroupLess(*next, kept[k])) {
        report.findings[out++] = std::move(*next++);
      }
      place_of[k] = out++;
    }
    while (next != grouped.end()) report.findings[out++] = std::move(*next++);
    RunAll(
        kept.size(), jobs,
        [&](std::size_t k, int) { report.findings[place_of[k]] = kept[k]; },
        SmallItems(kept.size(), jobs));
  }

  if (!state->complete) {
    std::erase_if(report.findings, [](const Finding& finding) {
      return finding.kind == FindingKind::kMissingAnchor;
    });
  }
  report.complete = state->complete;

  if (options_.keep_for_recheck) {
    state->weights = report.weights;
    state_ = std::move(state);
  }
  // What this check leaves (its caches, the last check's records, and this
  // one's when it keeps none) is freed while the caller reads the report.
  if (discard_.joinable()) discard_.join();
  discard_ =
      std::thread([lengths = std::move(lengths), bounds = std::move(bounds),
                   old = std::move(old), state = std::move(state)]() mutable {
        lengths.reset();
        bounds.reset();
        old.reset();
        state.reset();
      });

  return report;
}

}  // namespace skeinly::site
