#include "site/site_check.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/available_cores.h"
#include "platform/free_memory.h"
#include "platform/real_path.h"
#include "scan/anchor_finder.h"
#include "scan/html_references.h"
#include "scan/text_buffer.h"
#include "site/check_records.h"
#include "site/check_rules.h"
#include "site/document_scanner.h"
#include "site/finding_groups.h"
#include "site/recheck_plan.h"
#include "site/run_parallel.h"
#include "site/site_walk.h"

namespace skeinly::site {

struct SiteCheck::State {
  std::string root;  // absolute, normalized, ending in "/"
  SiteTree tree;
  std::vector<DocumentRecord> documents;  // in walk order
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
  // By target number, from a Check again: where `tree` lists it (see
  // WalkedSlot), so that a later check finds the stamp its walk read
  // without looking the name up, in each folder whose listing stayed the
  // same.
  std::vector<std::uint64_t> walked_slots;
};

namespace {

// The steps after the documents are read look at the cancel flag once per
// this many items: an atomic load each, far apart enough to cost nothing.
constexpr std::size_t kCancelStride = 64;

// A reader takes up to this many neighbouring documents at once: mostly of
// one folder, so it judges each of the folder's references for more of them.
constexpr std::size_t kNeighbourDocuments = 16;

// A record of the document `name` of folder `f`, not read yet.
DocumentRecord NewRecord(const SiteTree& tree, std::size_t f,
                         const std::string& name) {
  DocumentRecord record;
  record.folder = f;
  record.name = name;
  record.relative = tree.folders[f].relative + name;
  return record;
}

// Where a walk lists a file: the index of its folder among the walk's
// folders in the high half and its index in that folder's listing in the
// low half (kNotListed: the folder lists no such name); kNotWalked when its
// folder is none of the walk's.
using WalkedSlot = std::uint64_t;
constexpr WalkedSlot kNotWalked = ~WalkedSlot{0};
constexpr std::uint32_t kNotListed = ~std::uint32_t{0};

// What the walk read of the files in the site's folders.
class WalkedStamps {
 public:
  explicit WalkedStamps(const SiteTree& tree) : tree_(tree) {
    folders_.reserve(tree.folders.size());
    for (std::size_t f = 0; f < tree.folders.size(); ++f) {
      folders_.emplace(tree.folders[f].path, f);
    }
  }

  WalkedSlot Locate(std::string_view path) const {
    const std::size_t slash = path.rfind('/');
    auto folder = folders_.find(path.substr(0, slash + 1));
    if (folder == folders_.end()) return kNotWalked;
    const std::vector<std::string>& listing =
        tree_.folders[folder->second].listing;
    const std::string_view name = path.substr(slash + 1);
    auto at = std::lower_bound(listing.begin(), listing.end(), name);
    const std::uint64_t index =
        at == listing.end() || *at != name
            ? kNotListed
            : static_cast<std::uint64_t>(at - listing.begin());
    return static_cast<std::uint64_t>(folder->second) << 32 | index;
  }

  // None when the folder of `at` was not walked or gave no stamps, else
  // its stamp (none: not listed, or no regular file).
  std::optional<std::optional<platform::FileStamp>> Of(WalkedSlot at) const {
    if (at == kNotWalked) return std::nullopt;
    const auto index = static_cast<std::uint32_t>(at);
    if (index == kNotListed) return std::optional<platform::FileStamp>();
    const auto& stamps = tree_.folders[at >> 32].stamps;
    if (stamps.empty()) return std::nullopt;
    return stamps[index];
  }

 private:
  const SiteTree& tree_;
  std::unordered_map<std::string_view, std::size_t> folders_;
};

// For each folder of `before` (by index), the index of the same folder in
// `now` when its listing is the same (it has no entry in `names`), else
// kNoFolder: a file's listing slot of `before` holds in `now` through it.
constexpr std::size_t kNoFolder = static_cast<std::size_t>(-1);
std::vector<std::size_t> FoldersListedAlike(const SiteTree& before,
                                            const SiteTree& now,
                                            const ChangedNames& names) {
  std::unordered_map<std::string_view, std::size_t> now_of;
  now_of.reserve(now.folders.size());
  for (std::size_t f = 0; f < now.folders.size(); ++f) {
    now_of.emplace(now.folders[f].path, f);
  }
  std::vector<std::size_t> alike(before.folders.size(), kNoFolder);
  for (std::size_t f = 0; f < before.folders.size(); ++f) {
    const std::string& path = before.folders[f].path;
    auto it = now_of.find(path);
    if (it != now_of.end() && !names.contains(path)) alike[f] = it->second;
  }
  return alike;
}

// What the disk says of `target` now: the walk has just read the stamps of
// the files in the site's folders (and a name it does not list is missing);
// of others, a document's or a measured picture's stamp is asked, else the
// length.
TargetNow AskTarget(
    const TargetTable::Target& target, bool document,
    const std::optional<std::optional<platform::FileStamp>>& read,
    platform::FileSystem& fs) {
  TargetNow now;
  if (read) {
    now.stamp = *read;
  } else if (document || target.picture_read) {
    now.stamp = fs.Stamp(target.path);
  } else {
    now.length = fs.FileLength(target.path);
    return now;
  }
  if (now.stamp) now.length = now.stamp->size;
  return now;
}

// The last check's walk (`before`, whose listings `last_slots` locate the
// targets in, by target number) and this check's.
struct TwoWalks {
  const SiteTree& before;
  const SiteTree& now;
  const std::vector<WalkedSlot>& last_slots;
};

// Brings every target of `targets` up to date with the disk, and says by
// target number which changed verdicts; `stamps` gets the stamp now of each
// document of the last check (`is_document`, by target number), and `slots`
// where the walk now lists each target. Each target is one thread's: no
// lock is taken. When `cancel` becomes true the targets not reached yet
// stay as they were.
std::vector<char> RefreshTargets(
    TargetTable& targets, const TwoWalks& walks,
    const std::vector<char>& is_document, const ChangedNames& names,
    platform::FileSystem& fs, int jobs, const std::atomic<bool>& cancel,
    std::vector<std::optional<platform::FileStamp>>& stamps,
    std::vector<WalkedSlot>& slots) {
  // Target by target of one shard, in the order they came: those of one
  // shard lie together, so reading each in turn costs few cache misses.
  std::vector<std::uint32_t> ids;
  {
    const std::vector<std::uint32_t> all = targets.AllIds();
    ids.resize(all.size());
    std::array<std::size_t, kShards + 1> start{};
    for (std::uint32_t id : all) ++start[id % kShards + 1];
    for (std::size_t s = 0; s < kShards; ++s) start[s + 1] += start[s];
    for (std::uint32_t id : all) ids[start[id % kShards]++] = id;
  }
  std::vector<char> changed(targets.IdBound(), 0);
  stamps.assign(changed.size(), std::nullopt);
  slots.assign(changed.size(), kNotWalked);
  const WalkedStamps walked(walks.now);
  const std::vector<std::size_t> alike =
      FoldersListedAlike(walks.before, walks.now, names);
  // Where the last walk listed it, in a folder listed alike now, else
  // looked up.
  auto locate = [&](std::uint32_t id, const TargetTable::Target& target) {
    if (id < walks.last_slots.size() && walks.last_slots[id] != kNotWalked) {
      const std::size_t f = alike[walks.last_slots[id] >> 32];
      if (f != kNoFolder) {
        return static_cast<WalkedSlot>(f) << 32 |
               (walks.last_slots[id] & 0xffffffffu);
      }
    }
    return walked.Locate(target.path);
  };
  RunParallel(
      ids.size(), jobs, cancel, {},
      [&](std::size_t i, int) {
        const std::uint32_t id = ids[i];
        TargetTable::Target& target = targets.Unlocked(id);
        slots[id] = locate(id, target);
        const TargetNow now =
            AskTarget(target, is_document[id], walked.Of(slots[id]), fs);
        const TargetChange change = JudgeTarget(target, now, names);
        if (is_document[id]) stamps[id] = now.stamp;
        target.length = now.length;
        if (change.picture) target.picture_read = false;
        changed[id] = change.verdicts;
      },
      SmallItems(ids.size(), jobs));
  return changed;
}

// The fragments whose target is no document of the site are judged against
// the anchors of their file as it is on disk, read once each.
using OtherAnchors = std::unordered_map<std::uint32_t, SortedTexts>;

// The documents whose missing anchors may differ from the last check: those
// read now (`read`), and those with a fragment into one of them or into a
// file that is no document of the site (whose anchors go to `other`). The
// documents are looked at on up to `jobs` threads. Stops early, with part of
// them, when `cancel` becomes true.
std::vector<std::size_t> DocumentsToJudge(
    const std::vector<DocumentRecord>& documents,
    const std::vector<std::size_t>& read, TargetTable& targets,
    platform::FileSystem& fs,
    const std::vector<const DocumentRecord*>& by_target, OtherAnchors& other,
    int jobs, const std::atomic<bool>& cancel) {
  std::vector<char> read_now(by_target.size(), 0);
  // 1: judged again; 2: and some fragment leads to no document.
  std::vector<char> judge(documents.size(), 0);
  for (std::size_t d : read) {
    read_now[documents[d].self] = 1;
    judge[d] = 1;
  }
  RunParallel(
      documents.size(), jobs, cancel, {},
      [&](std::size_t d, int) {
        for (const FragmentReference& fragment : documents[d].fragments) {
          const DocumentRecord* doc = by_target[fragment.target];
          if (doc == nullptr || !doc->loaded) {
            judge[d] = 2;
            return;
          }
          if (read_now[fragment.target]) judge[d] = 1;
        }
      },
      SmallItems(documents.size(), jobs));
  std::vector<std::size_t> work;
  for (std::size_t d = 0; d < documents.size(); ++d) {
    if (d % kCancelStride == 0 && cancel.load(std::memory_order_relaxed)) {
      return work;
    }
    if (judge[d] == 0) continue;
    work.push_back(d);
    if (judge[d] != 2) continue;
    for (const FragmentReference& fragment : documents[d].fragments) {
      const DocumentRecord* doc = by_target[fragment.target];
      if ((doc != nullptr && doc->loaded) || other.contains(fragment.target)) {
        continue;
      }
      std::string path = targets.With(
          fragment.target, [](TargetTable::Target& t) { return t.path; });
      std::optional<std::string> text = fs.ReadFile(path);
      other.emplace(fragment.target, text
                                         ? SortedTexts(scan::FindAnchors(*text))
                                         : SortedTexts());
    }
  }
  return work;
}

// Fills the missing anchors of `record` from its fragments and the anchors
// of their targets.
void JudgeFragments(const std::string& root, DocumentRecord& record,
                    TargetTable& targets,
                    const std::vector<const DocumentRecord*>& by_target,
                    const OtherAnchors& other) {
  record.missing_anchors.clear();
  for (const FragmentReference& fragment : record.fragments) {
    const DocumentRecord* doc = by_target[fragment.target];
    const SortedTexts& anchors = doc != nullptr && doc->loaded
                                     ? doc->anchors
                                     : other.at(fragment.target);
    const std::string_view reference = std::string_view(record.fragment_texts)
                                           .substr(fragment.at, fragment.size);
    const std::string part = scan::ReferenceFragment(reference);
    if (anchors.Contains(part)) continue;
    const std::string target = targets.With(
        fragment.target, [](TargetTable::Target& t) { return t.path; });
    record.missing_anchors.push_back(
        {FindingKind::kMissingAnchor, SubjectOf(root, target) + "#" + part,
         "no element has id=\"" + part + "\" or name=\"" + part + "\"",
         fragment.line, fragment.column, std::string(reference),
         fragment.kind});
  }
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

// What a thread reading documents keeps from one document to the next.
struct Reader {
  std::unique_ptr<WorkerFileSystem> fs;
  std::unique_ptr<scan::TextBuffer> editor1;
  // The folder of the documents `in_folder` was started for: a new folder
  // starts anew, so a reader holds the listings and the file list of one
  // folder at a time.
  std::unique_ptr<DocumentScanner::FolderState> in_folder;
  std::size_t folder = static_cast<std::size_t>(-1);
  // For a check that keeps nothing for later: the targets its documents
  // lead to, by number, instead of a list in each record.
  std::vector<char> linked;
  // For a check that keeps its records: how many links of the documents it
  // read lead to each target, by number.
  std::vector<std::uint32_t> counts;
};

// Adds the group key (kind, subject, advice) of each of `findings` to
// `keys`, a key that repeats the one before it once.
template <typename Findings>
void AddGroupKeys(const Findings& findings, std::vector<Finding>& keys) {
  for (const auto& raw : findings) {
    if (!keys.empty() && keys.back().kind == raw.kind &&
        keys.back().subject == raw.subject &&
        keys.back().advice == raw.advice) {
      continue;
    }
    keys.push_back(Finding{raw.kind, raw.subject, raw.advice, {}});
  }
}

// `table[id]` for a table by target number that grows as numbers come.
template <typename T>
T& Entry(std::vector<T>& table, std::uint32_t id) {
  if (id >= table.size()) {
    table.resize(std::max<std::size_t>(id + 1, 2 * table.size()), 0);
  }
  return table[id];
}

// For a check that keeps nothing for later, once `record` (walk index
// `walk`) is read: makes its anchors known to the other documents' readers,
// and lets go of its fragments into a document already read (itself among
// them) that names them, as nothing judges those again. The others stay,
// in their order, for the anchor step. The target's lock orders the
// anchors' writing before their reading on another thread.
void LetGoNamedFragments(DocumentRecord& record, std::size_t walk,
                         TargetTable& targets,
                         const std::vector<DocumentRecord>& documents) {
  targets.With(record.self, [&](TargetTable::Target& t) {
    t.read_document = t.read_document == 0
                          ? static_cast<std::uint32_t>(walk + 1)
                          : TargetTable::kSeveralDocuments;
  });
  std::string& texts = record.fragment_texts;
  std::size_t kept = 0;
  std::size_t texts_end = 0;
  for (const FragmentReference& fragment : record.fragments) {
    const std::uint32_t read = targets.With(
        fragment.target,
        [](const TargetTable::Target& t) { return t.read_document; });
    const std::string_view reference =
        std::string_view(texts).substr(fragment.at, fragment.size);
    if (read != 0 && read != TargetTable::kSeveralDocuments &&
        documents[read - 1].loaded &&
        documents[read - 1].anchors.Contains(
            scan::ReferenceFragment(reference))) {
      continue;
    }
    FragmentReference& stays = record.fragments[kept++];
    stays = fragment;
    // Towards the front only: what is still to be read lies after.
    std::copy(reference.begin(), reference.end(), texts.begin() + texts_end);
    stays.at = static_cast<std::uint32_t>(texts_end);
    texts_end += fragment.size;
  }
  if (kept == record.fragments.size()) return;
  record.fragments.resize(kept);
  record.fragments.shrink_to_fit();
  texts.resize(texts_end);
  texts.shrink_to_fit();
}

// Reads the document of `record` with `reader`, counts its links there, and
// groups its findings: moved into `once` for a check that keeps nothing for
// later, else copied into `early` where one is given.
void ReadDocument(DocumentScanner& scanner, Reader& reader,
                  DocumentRecord& record, GroupTable* once, GroupTable* early) {
  if (record.folder != reader.folder) {
    reader.in_folder.reset();  // before the next one is made
    reader.in_folder = scanner.StartFolder(record.folder, *reader.fs);
    reader.folder = record.folder;
  }
  scanner.Scan(record, *reader.editor1, *reader.fs, *reader.in_folder);
  if (once != nullptr) {
    once->Add(record, record.findings);
    for (std::uint32_t id : record.found_targets) Entry(reader.linked, id) = 1;
    Release(record.found_targets);
  } else {
    if (early != nullptr) early->Copy(record, record.findings);
    for (std::uint32_t id : record.found_targets) ++Entry(reader.counts, id);
  }
  // Keep no document text between documents beyond the buffer.
  reader.editor1->SetText(std::string());
}

}  // namespace

// One check, from the walk of the folders to its report: each step is a
// member, over this check's state (`now_`) and what it takes over from the
// last check (`before_`, none for a first check). A Cancel stops the step it
// comes in and the ones after it that need every document.
class SiteCheck::Pass {
 public:
  Pass(SiteCheck& check, const std::atomic<bool>& cancel,
       const ProgressFunction& progress, std::unique_ptr<State> before)
      : check_(check),
        options_(check.options_),
        cancel_(cancel),
        progress_(progress),
        before_(std::move(before)),
        jobs_(options_.jobs > 0 ? options_.jobs : platform::AvailableCores()) {}

  // Reads the site's folders; false when the site folder cannot be read,
  // which ends the check.
  bool WalkFolders();
  // The records of the documents, and which of them to read: all, or on a
  // Check again those whose record of the last check does not stay.
  void ChooseDocuments();
  void ReadDocuments();
  // Which targets some document leads to, and, for a check kept for later,
  // how many links lead to each.
  void CountLinks();
  void WeighPages();
  void FindMissingAnchors();
  // Unreadable folders and links leaving the site, and the files under the
  // site that no document leads to.
  void FindFileFindings();
  // The findings of the documents grouped (as kept for a later check), and
  // those of the files.
  void GroupFindings();
  // The report: the groups in one report order, and only what a cancelled
  // check found in full.
  SiteReport AssembleReport();

 private:
  void NewRecords();
  void TakeOverRecords();
  // Takes the last check's records over as `plan` says; a record read again
  // starts anew.
  void PlaceRecords(const RecheckPlan& plan);
  // The shared disk answers, knowing the listings the walk has just read.
  void StartQueries();
  // The documents to read, read on up to jobs_ threads.
  void ReadWithReaders();
  // A check that keeps nothing for later lets go of all it needs no more
  // before its groups become the report's findings: the report is all that
  // is left of it.
  void LetGoBeforeReport();
  void GatherReaders(const std::vector<Reader>& readers);
  void GroupDocumentFindings();
  // Starts copying the last check's groups for this check's report: most
  // of them stay as they are.
  void StartReportCopy();
  // The state is kept for a later check, and what else this check leaves is
  // freed off the caller's thread.
  void KeepForNextCheck();
  void FindOrphans();
  // Adds an orphan finding for the file `name` of `folder` (with `record`
  // for a document) when no document leads to it and it is no entry page.
  void JudgeFile(const SiteFolder& folder, const std::string& name,
                 const DocumentRecord* record);
  // Tells the progress that step `now` starts.
  void Step(SiteStep now) const;

  SiteCheck& check_;
  const SiteCheckOptions& options_;
  const std::atomic<bool>& cancel_;
  const ProgressFunction& progress_;
  std::unique_ptr<State> before_;
  std::unique_ptr<State> now_ = std::make_unique<State>();
  const int jobs_;
  // What the options say is checked, and how; made once the site folder
  // is known.
  std::optional<CheckRules> rules_;
  SiteReport report_;
  std::vector<std::size_t> to_read_;  // indexes into now_->documents
  std::vector<std::string> gone_;     // documents of the last check not here
  std::unique_ptr<SiteBounds> bounds_;
  std::unique_ptr<SharedQueries> lengths_;
  // By target number (dense): some document leads to it.
  std::vector<char> linked_;
  // By target number: the links of the documents read now.
  std::vector<std::uint32_t> counted_;
  // A check that keeps nothing for later groups each document's findings
  // as soon as it is read (`once_`); a first check that keeps them groups
  // copies (`early_`), so that its report, complete or cancelled, starts
  // from groups made by then.
  std::unique_ptr<GroupTable> once_;
  std::unique_ptr<GroupTable> early_;
  // The documents whose missing anchors were judged anew.
  std::vector<std::size_t> judged_;
  // On a Check again, the keys of the kept groups that hold places of the
  // documents read or judged anew, or gone (see UpdateGroups).
  std::vector<Finding> stale_groups_;
  // On a Check again, the report's copy of the last check's groups, made
  // (`copying_`) while the steps before the grouping run, and then brought
  // up to date beside the kept ones (`report_groups_ready_`).
  std::vector<Finding> report_groups_;
  std::unique_ptr<WorkAside> copying_;
  bool copied_all_ = false;  // not cancelled while copying
  bool report_groups_ready_ = false;
  // What brings the kept groups up to date, once the report has its copy.
  std::function<void()> keep_groups_;
  // Findings about files themselves (folders, links, orphans), and their
  // groups.
  std::vector<RawFinding> file_findings_;
  std::vector<Finding> file_groups_;
};

bool SiteCheck::Pass::WalkFolders() {
  std::string root = options_.site_folder;
  if (!root.starts_with('/')) root = platform::CurrentFolder() + "/" + root;
  root = NormalizePath(root);
  now_->root = root == "/" ? root : root + "/";
  report_.site_folder = now_->root;
  rules_.emplace(options_, now_->root);
  // A walk on one thread leaves the copy a core of its own, and it runs
  // beside the walk (only a link that now leads out of the site, or back
  // into it, leaves it unused); the threads of a walk on more would share
  // the cores and the allocator with the copy's, which starts after it.
  const bool copy_beside_walk = before_ && jobs_ == 1;
  if (copy_beside_walk) StartReportCopy();
  // A second check tells what changed from the stamps the walk reads.
  now_->tree = WalkSite(now_->root, check_.reader_, cancel_,
                        [&](const std::string& folder) {
                          if (progress_) progress_({0, 0, folder});
                        },
                        {.jobs = jobs_,
                         .stamps = before_ != nullptr,
                         .selection = &rules_->selection()});
  report_.readable = now_->tree.readable;
  report_.folders = now_->tree.folders.size();
  if (!now_->tree.readable) {
    report_.complete = !cancel_.load();
    return false;
  }
  // A link that now leads out of the site, or back into it, changes what
  // the paths through it are: everything is read again.
  if (before_ && before_->tree.leaving != now_->tree.leaving) {
    if (copying_) copying_->Wait();
    copying_.reset();
    Release(report_groups_);
    copied_all_ = false;
    before_.reset();
  }
  if (before_ && !copy_beside_walk) StartReportCopy();
  return true;
}

void SiteCheck::Pass::StartReportCopy() {
  const std::vector<Finding>& kept = before_->document_groups;
  copying_ = std::make_unique<WorkAside>([this, &kept] {
    // With the room the kept groups have for the groups a check adds.
    report_groups_.reserve(kept.capacity());
    report_groups_.resize(kept.size());
    copied_all_ = RunParallel(
                      kept.size(), jobs_, cancel_, {},
                      [&](std::size_t g, int) { report_groups_[g] = kept[g]; },
                      SmallItems(kept.size(), jobs_)) == kept.size();
  });
}

void SiteCheck::Pass::ChooseDocuments() {
  if (before_) {
    TakeOverRecords();
  } else {
    NewRecords();
  }
  report_.documents = static_cast<std::size_t>(
      std::count_if(now_->documents.begin(), now_->documents.end(), IsPage));
}

void SiteCheck::Pass::NewRecords() {
  const SiteTree& tree = now_->tree;
  std::size_t count = 0;
  for (const SiteFolder& folder : tree.folders) {
    count += folder.documents.size();
  }
  now_->documents.reserve(count);
  for (std::size_t f = 0; f < tree.folders.size(); ++f) {
    for (const std::string& name : tree.folders[f].documents) {
      to_read_.push_back(now_->documents.size());
      now_->documents.push_back(NewRecord(tree, f, name));
    }
  }
}

void SiteCheck::Pass::TakeOverRecords() {
  State& before = *before_;
  now_->targets = std::move(before.targets);
  // The documents of the last check are targets too (their own numbers):
  // the one query of each target gives the document's stamp as well.
  std::vector<char> is_document(now_->targets->IdBound(), 0);
  for (const DocumentRecord& record : before.documents) {
    if (record.self < is_document.size()) is_document[record.self] = 1;
  }
  std::vector<std::optional<platform::FileStamp>> stamps;
  const std::vector<char> changed = RefreshTargets(
      *now_->targets, {before.tree, now_->tree, before.walked_slots},
      is_document, NamesThatCameOrWent(before.tree, now_->tree), check_.fs_,
      jobs_, cancel_, stamps, now_->walked_slots);
  RecheckPlan plan = PlanRecheck(before.tree, now_->tree, before.documents,
                                 stamps, changed, jobs_);
  PlaceRecords(plan);
  to_read_ = std::move(plan.to_read);
  gone_ = std::move(plan.gone);
}

void SiteCheck::Pass::PlaceRecords(const RecheckPlan& plan) {
  std::vector<DocumentRecord>& last = before_->documents;
  std::vector<char> kept(last.size(), 0);
  for (std::size_t k : plan.kept_from) {
    if (k != RecheckPlan::kRead) kept[k] = 1;
  }
  for (std::size_t i = 0; i < last.size(); ++i) {
    if (kept[i]) continue;
    AddGroupKeys(last[i].findings, stale_groups_);
    AddGroupKeys(last[i].missing_anchors, stale_groups_);
  }
  // The links of the records not kept no longer count.
  std::vector<std::uint32_t>& counts = now_->link_counts;
  counts = std::move(before_->link_counts);
  for (std::size_t i = 0; i < last.size(); ++i) {
    if (kept[i]) continue;
    for (std::uint32_t id : last[i].found_targets) --counts[id];
  }
  // Where each record kept stays at its place (the walk has the last
  // check's documents, as after a few changed), they are not moved.
  bool in_place = plan.kept_from.size() == last.size();
  for (std::size_t d = 0; in_place && d < last.size(); ++d) {
    in_place =
        plan.kept_from[d] == d || plan.kept_from[d] == RecheckPlan::kRead;
  }
  std::vector<DocumentRecord>& documents = now_->documents;
  if (in_place) {
    documents = std::move(last);
  } else {
    documents.resize(plan.kept_from.size());
  }
  const SiteTree& tree = now_->tree;
  std::size_t d = 0;
  for (std::size_t f = 0; f < tree.folders.size(); ++f) {
    for (const std::string& name : tree.folders[f].documents) {
      DocumentRecord& record = documents[d];
      const std::size_t from = plan.kept_from[d++];
      if (from == RecheckPlan::kRead) {
        record = NewRecord(tree, f, name);
        continue;
      }
      if (!in_place) record = std::move(last[from]);
      record.folder = f;
    }
  }
  // The records not kept go before the documents are read.
  Release(last);
}

void SiteCheck::Pass::StartQueries() {
  bounds_ = std::make_unique<SiteBounds>(now_->root, now_->tree);
  lengths_ = std::make_unique<SharedQueries>(
      check_.fs_, now_->root, !now_->tree.linked_folders, *bounds_);
  // The documents' references are resolved against the walk's listings,
  // with or without the final "/".
  for (const SiteFolder& folder : now_->tree.folders) {
    lengths_->KnowListing(folder.path, folder.listing);
    if (folder.path.size() > 1) {
      lengths_->KnowListing(folder.path.substr(0, folder.path.size() - 1),
                            folder.listing);
    }
  }
}

void SiteCheck::Pass::ReadDocuments() {
  StartQueries();
  ReadWithReaders();
  // What the readers held (texts, lists, the tables of a folder's
  // references) goes back to the system before the steps after them, so
  // that the pages they use on other threads are not counted again.
  if (!options_.keep_for_recheck) platform::GiveBackFreeMemory();
}

void SiteCheck::Pass::ReadWithReaders() {
  DocumentScanner scanner(now_->root, now_->tree, *now_->targets, *lengths_,
                          check_.pictures_, *rules_, options_.keep_for_recheck);
  // In parallel: each reader keeps its own text and its listings from one
  // document to the next.
  const int threads =
      std::max(1, std::min<int>(jobs_, static_cast<int>(to_read_.size())));
  std::vector<Reader> readers(static_cast<std::size_t>(threads));
  for (Reader& reader : readers) {
    reader.fs = std::make_unique<WorkerFileSystem>(*lengths_);
    reader.editor1 = std::make_unique<scan::TextBuffer>(*reader.fs);
  }
  std::vector<DocumentRecord>& documents = now_->documents;
  if (!options_.keep_for_recheck) {
    once_ = std::make_unique<GroupTable>(documents, options_.places_per_subject,
                                         options_.held_places);
  } else if (!before_) {
    early_ = std::make_unique<GroupTable>(documents);
  }
  const std::size_t already = documents.size() - to_read_.size();
  report_.documents_read = RunParallel(
      to_read_.size(), threads, cancel_,
      [&](std::size_t done) {
        if (progress_) {
          progress_({already + done, documents.size(), std::string(),
                     SiteStep::kDocuments});
        }
      },
      [&](std::size_t i, int t) {
        DocumentRecord& record = documents[to_read_[i]];
        ReadDocument(scanner, readers[static_cast<std::size_t>(t)], record,
                     once_.get(), early_.get());
        if (once_) {
          LetGoNamedFragments(record, to_read_[i], *now_->targets, documents);
        }
      },
      std::min(kNeighbourDocuments, SmallItems(to_read_.size(), threads)));
  GatherReaders(readers);
  now_->complete = !cancel_.load();
}

void SiteCheck::Pass::GatherReaders(const std::vector<Reader>& readers) {
  for (const Reader& reader : readers) {
    if (reader.counts.size() > counted_.size()) {
      counted_.resize(reader.counts.size(), 0);
    }
    for (std::size_t id = 0; id < reader.counts.size(); ++id) {
      counted_[id] += reader.counts[id];
    }
    if (reader.linked.size() > linked_.size()) {
      linked_.resize(reader.linked.size(), 0);
    }
    for (std::size_t id = 0; id < reader.linked.size(); ++id) {
      linked_[id] |= reader.linked[id];
    }
  }
}

void SiteCheck::Pass::CountLinks() {
  // Target numbers are dense: tables by number, not hash sets.
  const std::size_t id_bound = now_->targets->IdBound();
  linked_.resize(id_bound, 0);
  // The counts serve only orphans and a later check, both of which a
  // cancelled check has none of (a Recheck after it is a Run).
  if (!options_.keep_for_recheck || !now_->complete) return;
  std::vector<std::uint32_t>& counts = now_->link_counts;
  counted_.resize(id_bound, 0);
  if (before_) {
    // The last check's counts, less those of the records not kept: only
    // the records read now add theirs.
    counts.resize(id_bound, 0);
    for (std::size_t id = 0; id < id_bound; ++id) counts[id] += counted_[id];
  } else {
    counts = std::move(counted_);
  }
  for (std::size_t id = 0; id < id_bound; ++id) {
    if (counts[id] > 0) linked_[id] = 1;
  }
}

void SiteCheck::Pass::WeighPages() {
  report_.weights = SortedWeights(before_ ? &before_->weights : nullptr,
                                  now_->documents, to_read_, gone_);
}

void SiteCheck::Pass::Step(SiteStep now) const {
  if (progress_) {
    const std::size_t count = now_->documents.size();
    progress_({count, count, std::string(), now});
  }
}

void SiteCheck::Pass::FindMissingAnchors() {
  // A cancelled check has none: they need every document.
  if (now_->complete) {
    Step(SiteStep::kAnchors);
    // Only a check that read every document knows each document's number
    // (a record not read has none).
    std::vector<const DocumentRecord*> by_target(now_->targets->IdBound(),
                                                 nullptr);
    for (const DocumentRecord& record : now_->documents) {
      if (by_target[record.self] == nullptr) by_target[record.self] = &record;
    }
    OtherAnchors other;
    judged_ = DocumentsToJudge(now_->documents, to_read_, *now_->targets,
                               check_.fs_, by_target, other, jobs_, cancel_);
    if (before_) {
      // Their groups are made anew from all they find.
      for (std::size_t d : judged_) {
        AddGroupKeys(now_->documents[d].findings, stale_groups_);
        AddGroupKeys(now_->documents[d].missing_anchors, stale_groups_);
      }
    }
    // A check that keeps nothing judges on borrowed threads, as the
    // documents were read: the memory their fragments free is then taken
    // again for the missing anchors, which on this thread would come from
    // elsewhere (each thread keeps the memory it was given). Measured at
    // 50,000 documents on one thread: a peak 21 MiB lower.
    const std::function<void(std::size_t)> on_borrowed_threads =
        once_ ? [](std::size_t) {} : std::function<void(std::size_t)>();
    RunParallel(judged_.size(), jobs_, cancel_, on_borrowed_threads,
                [&](std::size_t i, int) {
                  DocumentRecord& record = now_->documents[judged_[i]];
                  JudgeFragments(now_->root, record, *now_->targets, by_target,
                                 other);
                  if (once_) {
                    once_->Add(record, record.missing_anchors);
                    // Only other documents' anchors are read after this.
                    Release(record.fragments);
                    Release(record.fragment_texts);
                  }
                });
    now_->complete = !cancel_.load();
  }
  if (!options_.keep_for_recheck) {
    // The anchor step was the last to read these: they go before the
    // report is made.
    for (DocumentRecord& record : now_->documents) {
      record.anchors = SortedTexts();
      Release(record.fragments);
      Release(record.fragment_texts);
      Release(record.found_targets);
      Release(record.all_targets);
    }
  }
}

void SiteCheck::Pass::FindFileFindings() {
  for (const std::string& folder : now_->tree.unreadable) {
    file_findings_.push_back({FindingKind::kUnreadable,
                              folder,
                              "the folder cannot be read",
                              0,
                              0,
                              {},
                              {}});
  }
  for (const LeavingLink& link : now_->tree.leaving) {
    file_findings_.push_back(
        {FindingKind::kLeavesSite,
         link.relative,
         "a symbolic link to " + link.target +
             ", outside the site folder: it is not checked",
         0,
         0,
         {},
         {}});
  }
  if (now_->complete) {
    Step(SiteStep::kOrphans);
    FindOrphans();
  }
  if (!now_->complete) {
    // Stopped in the anchor step or among the orphans: what those found is
    // partial, so the report has none of either.
    std::erase_if(file_findings_, [](const RawFinding& finding) {
      return finding.kind == FindingKind::kOrphan;
    });
  }
}

void SiteCheck::Pass::FindOrphans() {
  // The documents' own numbers are known: they come in walk order.
  std::size_t next_document = 0;
  std::size_t looked_at = 0;
  auto go_on = [&] {
    if (looked_at++ % kCancelStride == 0 &&
        cancel_.load(std::memory_order_relaxed)) {
      now_->complete = false;
    }
    return now_->complete;
  };
  for (const SiteFolder& folder : now_->tree.folders) {
    for (const std::string& name : folder.documents) {
      if (!go_on()) return;
      JudgeFile(folder, name, &now_->documents[next_document++]);
    }
    for (const std::string& name : folder.pictures) {
      if (!go_on()) return;
      JudgeFile(folder, name, nullptr);
    }
  }
}

void SiteCheck::Pass::JudgeFile(const SiteFolder& folder,
                                const std::string& name,
                                const DocumentRecord* record) {
  std::optional<std::uint32_t> id;
  if (record != nullptr) {
    // Said to be unreadable, and nothing more.
    if (record->unreadable) return;
    // Mostly linked: the entry-page patterns are matched only for the rest.
    if (linked_[record->self] || rules_->IsEntryPage(folder.relative + name)) {
      return;
    }
    id = record->self;
  }
  if (!id) id = now_->targets->Find(NormalizePath(folder.path + name));
  if (id && linked_[*id]) return;
  std::string relative = folder.relative + name;
  if (record == nullptr) {
    if (const int error = lengths_->ResolveError(folder.path + name)) {
      file_findings_.push_back({FindingKind::kUnreadable,
                                std::move(relative),
                                platform::ErrorWords(error),
                                0,
                                0,
                                {},
                                {}});
      return;
    }
  }
  file_findings_.push_back({FindingKind::kOrphan,
                            std::move(relative),
                            "no document links to it",
                            0,
                            0,
                            {},
                            {}});
}

void SiteCheck::Pass::GroupDocumentFindings() {
  std::vector<std::size_t> changed = to_read_;
  changed.insert(changed.end(), judged_.begin(), judged_.end());
  std::vector<Finding>& groups = now_->document_groups;
  if (copying_) copying_->Wait();
  if (before_ && now_->complete) {
    groups = std::move(before_->document_groups);
    // Looking up a few groups by key beats looking through every place;
    // for many changed documents it does not.
    const std::vector<Finding>* stale =
        stale_groups_.size() <= std::max<std::size_t>(64, groups.size() / 8)
            ? &stale_groups_
            : nullptr;
    if (copied_all_) {
      // The report's copy is brought up to date now; the kept groups, which
      // only the next check reads, once the report is returned.
      UpdateGroups(report_groups_, now_->documents, changed, gone_, stale,
                   jobs_);
      report_groups_ready_ = true;
      std::optional<std::vector<Finding>> keys;
      if (stale != nullptr) keys = std::move(stale_groups_);
      keep_groups_ = [state = now_.get(), changed = std::move(changed),
                      gone = gone_, keys = std::move(keys),
                      jobs = jobs_]() mutable {
        UpdateGroups(state->document_groups, state->documents,
                     std::move(changed), gone, keys ? &*keys : nullptr, jobs);
      };
    } else {
      UpdateGroups(groups, now_->documents, std::move(changed), gone_, stale,
                   jobs_);
    }
  } else if (early_) {
    if (now_->complete) {
      RunAll(now_->documents.size(), jobs_, [&](std::size_t d, int) {
        const DocumentRecord& record = now_->documents[d];
        early_->Copy(record, record.missing_anchors);
      });
    }
    // With room for the few groups a later check adds.
    groups = early_->Take(early_->Count() / 32 + 8, jobs_);
  } else if (!once_) {
    // A cancelled Check again: no later check starts from its records.
    groups = TakeFindings(now_->documents, jobs_);
  }
}

void SiteCheck::Pass::GroupFindings() {
  GroupDocumentFindings();
  // Folders' and orphans' groups never share a key with documents' ones.
  file_groups_ = GroupFileFindings(file_findings_);
}

SiteReport SiteCheck::Pass::AssembleReport() {
  if (!now_->tree.readable) return std::move(report_);
  if (once_) {
    LetGoBeforeReport();
    // The report is the table's groups, with room for the files' groups:
    // no second copy of them is made.
    report_.findings = once_->Take(file_groups_.size(), jobs_);
    if (options_.held_places) once_->GiveHeldPlaces(report_);
    MergeGroups(report_.findings, std::move(file_groups_));
  } else if (!now_->complete) {
    // No later check starts from a cancelled one's groups: they are the
    // report's.
    report_.findings = std::move(now_->document_groups);
    MergeGroups(report_.findings, std::move(file_groups_));
  } else if (report_groups_ready_) {
    report_.findings = std::move(report_groups_);
    MergeGroups(report_.findings, std::move(file_groups_));
  } else {
    // The kept groups stay for the next check: the report gets copies.
    report_.findings =
        MergedCopy(now_->document_groups, std::move(file_groups_), jobs_);
  }
  if (!now_->complete) {
    std::erase_if(report_.findings, [](const Finding& finding) {
      return finding.kind == FindingKind::kMissingAnchor;
    });
  }
  report_.complete = now_->complete;
  KeepForNextCheck();
  return std::move(report_);
}

void SiteCheck::Pass::LetGoBeforeReport() {
  lengths_.reset();
  bounds_.reset();
  now_->targets.reset();
  Release(linked_);
  Release(counted_);
  // The groups keep the documents' names, in one block: the records go.
  once_->KeepDocumentNames();
  Release(now_->documents);
  for (SiteFolder& folder : now_->tree.folders) {
    Release(folder.listing);
    Release(folder.stamps);
    Release(folder.documents);
    Release(folder.pictures);
  }
  platform::GiveBackFreeMemory();
}

void SiteCheck::Pass::KeepForNextCheck() {
  if (options_.keep_for_recheck) {
    now_->weights = report_.weights;
    check_.state_ = std::move(now_);
    if (keep_groups_) {
      check_.keeping_ = std::make_unique<WorkAside>(std::move(keep_groups_));
    }
  }
  // What this check leaves (its caches, the last check's records, and this
  // one's when it keeps none) is freed while the caller reads the report.
  if (check_.discard_.joinable()) check_.discard_.join();
  check_.discard_ =
      std::thread([lengths = std::move(lengths_), bounds = std::move(bounds_),
                   before = std::move(before_), now = std::move(now_),
                   unused = std::move(report_groups_)]() mutable {
        lengths.reset();
        bounds.reset();
        before.reset();
        now.reset();
        Release(unused);
      });
}

SiteCheck::SiteCheck(SiteCheckOptions options, platform::FileSystem& fs,
                     platform::FolderReader& reader,
                     platform::PictureSizes& pictures)
    : options_(std::move(options)),
      fs_(fs),
      reader_(reader),
      pictures_(pictures) {}

SiteCheck::~SiteCheck() {
  keeping_.reset();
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
  keeping_.reset();  // the kept state is whole again
  std::unique_ptr<State> before = std::move(state_);
  if (!again) before.reset();
  Pass pass(*this, cancel, progress, std::move(before));
  if (pass.WalkFolders()) {
    pass.ChooseDocuments();
    pass.ReadDocuments();
    pass.CountLinks();
    pass.WeighPages();
    pass.FindMissingAnchors();
    pass.FindFileFindings();
    pass.GroupFindings();
  }
  return pass.AssembleReport();
}

}  // namespace skeinly::site
