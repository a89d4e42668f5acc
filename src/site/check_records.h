#ifndef SKEINLY_SITE_CHECK_RECORDS_H_
#define SKEINLY_SITE_CHECK_RECORDS_H_

// What the site check keeps while it runs, shared by its document scanner
// and the steps that group, update and report: the disk's answers, the
// table of targets and each document's record. Not an interface of the
// site layer: only its check includes it.

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/picture_size.h"
#include "platform/real_path.h"
#include "scan/text_index.h"
#include "scan/text_map.h"
#include "site/site_bounds.h"
#include "site/site_check.h"
#include "site/site_findings.h"

namespace skeinly::site {

inline constexpr std::size_t kShards = 64;

inline std::uint64_t HashText(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

// Calls `f(name)` for each name of a "/"-separated path, without empty
// names and "."; stops early when `f` returns false.
template <typename F>
void ForEachName(std::string_view path, F&& f) {
  // Names are short: a plain loop, not a search call per name.
  const char* const data = path.data();
  const std::size_t size = path.size();
  std::size_t pos = 0;
  while (pos <= size) {
    std::size_t slash = pos;
    while (slash < size && data[slash] != '/') ++slash;
    const std::string_view name(data + pos, slash - pos);
    pos = slash + 1;
    if (!name.empty() && name != "." && !f(name)) return;
  }
}

// Gives back the memory of `items`, a vector or string (`items = {}` keeps
// its capacity).
template <typename Items>
void Release(Items& items) {
  Items().swap(items);
}

using scan::TextMap;

// The files of the folders the walk listed, each with room for what the
// check learns of it: its length and its target number. A path is found by
// its folder (a small table) and a search of that folder's sorted listing,
// and the slots are read and written without a lock, so the many queries
// of a site's references on one file cost no shared table. Folders are
// added before any query; paths are normalized.
class WalkedFiles {
 public:
  static constexpr std::int64_t kUnknown = -2;  // not asked yet
  static constexpr std::int64_t kNone = -1;     // asked: no length
  static constexpr std::uint32_t kNoTarget = 0xffffffff;

  struct Slots {
    std::atomic<std::int64_t>& length;
    std::atomic<std::uint32_t>& target;
  };

  // The folder at `path` (normalized, ending in "/") lists `names`, which
  // stay while this lives: a folder's slots are made at its first Find, so
  // a check that reads a few documents makes those of a few folders.
  void AddFolder(std::string_view path, const std::vector<std::string>& names) {
    if (folders_.Find(path) >= 0) return;  // the first listing stays
    Folder folder;
    folder.listing = &names;
    folder.made = std::make_unique<Made>();
    folders_.Add(path, std::move(folder));
  }

  // The slots of the file at the normalized `path`; nullopt when its folder
  // was not listed or the listing has no such name. Safe on many threads.
  std::optional<Slots> Find(std::string_view path) const {
    if (folders_.size() == 0) return std::nullopt;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::ptrdiff_t at = folders_.Find(path.substr(0, slash + 1));
    if (at < 0) return std::nullopt;
    const Folder& folder = folders_.At(static_cast<std::size_t>(at));
    Made& made = *folder.made;
    std::call_once(made.once, [&] { Make(*folder.listing, made); });
    const std::ptrdiff_t name = made.names.Find(path.substr(slash + 1));
    if (name < 0) return std::nullopt;
    const std::uint32_t i = made.names.At(static_cast<std::size_t>(name));
    return Slots{made.lengths[i], made.targets[i]};
  }

  static std::optional<std::uint64_t> Decode(std::int64_t length) {
    if (length == kNone) return std::nullopt;
    return static_cast<std::uint64_t>(length);
  }
  // Lengths beyond what the slot holds are asked each time.
  static std::int64_t Encode(const std::optional<std::uint64_t>& length) {
    if (!length) return kNone;
    if (*length > static_cast<std::uint64_t>(INT64_MAX)) return kUnknown;
    return static_cast<std::int64_t>(*length);
  }

 private:
  struct Made {
    std::once_flag once;
    scan::TextIndex<std::uint32_t> names;  // each name's place in the slots
    std::unique_ptr<std::atomic<std::int64_t>[]> lengths;
    std::unique_ptr<std::atomic<std::uint32_t>[]> targets;
  };
  struct Folder {
    const std::vector<std::string>* listing = nullptr;
    std::unique_ptr<Made> made;
  };

  static void Make(const std::vector<std::string>& names, Made& made) {
    made.lengths = std::make_unique<std::atomic<std::int64_t>[]>(names.size());
    made.targets = std::make_unique<std::atomic<std::uint32_t>[]>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      made.lengths[i].store(kUnknown, std::memory_order_relaxed);
      made.targets[i].store(kNoTarget, std::memory_order_relaxed);
      made.names.Add(names[i], static_cast<std::uint32_t>(i));
    }
  }

  scan::TextIndex<Folder> folders_;
};

// The answers of the disk for the whole check, shared by all workers: each
// file length and each folder listing is asked once per path. Under a site
// without linked folders, paths inside the site are compared by their
// normalized text (so "f1/../f2/a.htm" and "f3/../f2/a.htm" are one), which
// then names the same file as the kernel's walk does. Nothing outside the
// site (`bounds`) is asked: it answers as a missing file.
class SharedQueries {
 public:
  SharedQueries(platform::FileSystem& base, std::string root, bool by_text,
                const SiteBounds& bounds)
      : base_(base),
        root_(std::move(root)),
        by_text_(by_text),
        bounds_(bounds) {}

  std::optional<std::uint64_t> Length(const std::string& path) {
    auto query = [&](const std::string& p) {
      return bounds_.Inside(p) ? base_.FileLength(p) : std::nullopt;
    };
    if (std::optional<WalkedFiles::Slots> slots = WalkedSlots(path)) {
      // The first answer stays: a racing second one is given it too.
      std::int64_t known = slots->length.load(std::memory_order_acquire);
      if (known != WalkedFiles::kUnknown) return WalkedFiles::Decode(known);
      const std::optional<std::uint64_t> answer = query(path);
      const std::int64_t encoded = WalkedFiles::Encode(answer);
      if (encoded == WalkedFiles::kUnknown) return answer;
      if (slots->length.compare_exchange_strong(known, encoded,
                                                std::memory_order_acq_rel)) {
        return answer;
      }
      return WalkedFiles::Decode(known);
    }
    // A name the walk did not list is missing: neither asked nor kept, so
    // the many missing targets of a site cost no answer each.
    if (bounds_.NotListed(path)) return std::nullopt;
    return Ask(lengths_, path, query);
  }

  // The slots of a file of a walked folder that `path` names, when paths
  // are compared by their text.
  std::optional<WalkedFiles::Slots> WalkedSlots(const std::string& path) const {
    if (!by_text_ || path.size() >= PATH_MAX) return std::nullopt;
    thread_local std::string storage;
    // A path Key leaves as it is never names a walked folder's file: their
    // keys are normalized paths inside the site.
    return walked_.Find(Key(path, storage));
  }

  // Why the file at `path` cannot be found though it may be there: 0 when
  // it is simply missing (or outside the site, or found), else the errno
  // value of a path the system cannot resolve (no search permission, too
  // long, a loop of links).
  int ResolveError(const std::string& path) {
    // A name the walk did not list is missing: nothing to ask.
    if (bounds_.NotListed(path)) return 0;
    return Ask(errors_, path, [&](const std::string& p) {
      const SiteBounds::Location where = bounds_.Locate(p);
      if (where.where != SiteBounds::Where::kInside) return where.error;
      const int error = platform::QueryError(p);
      return error == ENOENT || error == ENOTDIR ? 0 : error;
    });
  }

  std::optional<std::vector<std::string>> Listing(const std::string& path) {
    if (!known_.empty() && path.size() < PATH_MAX) {
      thread_local std::string storage;
      auto known = known_.find(Key(path, storage));
      if (known != known_.end()) return *known->second;
    }
    return Ask(
        listings_, path,
        [&](const std::string& p) -> std::optional<std::vector<std::string>> {
          if (!bounds_.Inside(p)) return std::nullopt;
          return base_.ListFolder(p);
        });
  }

  // True when `path` may be asked of the disk: it lies inside the site.
  bool Allows(const std::string& path) const { return bounds_.Inside(path); }

  const SiteBounds& bounds() const { return bounds_; }

  // The files of the walked folders, by their normalized paths.
  const WalkedFiles& walked() const { return walked_; }

  // Answers a listing of `path` with `names` (read by the walk of this
  // check, and kept while this lives) instead of reading the folder again;
  // only before any query.
  void KnowListing(const std::string& path,
                   const std::vector<std::string>& names) {
    std::string storage;
    const std::string_view key = Key(path, storage);
    known_.emplace(key, &names);
    if (key.ends_with('/')) walked_.AddFolder(key, names);
  }

  platform::FileSystem& base() { return base_; }

 private:
  template <typename T>
  struct Shard {
    // Read far more often than written: readers share it.
    std::shared_mutex mutex;
    TextMap<T> answers;
  };
  template <typename T>
  using Shards = std::array<Shard<T>, kShards>;

  // The key of `path`: its normalized text when that is safe (built in
  // `storage`), else itself.
  std::string_view Key(const std::string& path, std::string& storage) const {
    if (!by_text_ || !path.starts_with(root_)) return path;
    // Inside the site, ".." must never climb above the site folder.
    int depth = 0;
    ForEachName(std::string_view(path).substr(root_.size()),
                [&](std::string_view name) {
                  depth += name == ".." ? -1 : 1;
                  return depth >= 0;
                });
    if (depth < 0) return path;
    NormalizePathInto(path, storage);
    if (path.ends_with('/')) storage += '/';
    return storage;
  }

  template <typename T, typename Query>
  T Ask(Shards<T>& shards, const std::string& path, Query&& query) {
    // The kernel takes no longer path, whatever its text would normalize
    // to: it is asked as it is, and neither kept nor copied.
    if (path.size() >= PATH_MAX) return query(path);
    // Reused by each query of this thread: a lookup allocates nothing.
    thread_local std::string storage;
    const std::string_view key = Key(path, storage);
    Shard<T>& shard = shards[HashText(key) % kShards];
    {
      std::shared_lock<std::shared_mutex> lock(shard.mutex);
      auto known = shard.answers.find(key);
      if (known != shard.answers.end()) return known->second;
    }
    T answer = query(path);
    std::unique_lock<std::shared_mutex> lock(shard.mutex);
    shard.answers.emplace(key, answer);
    return answer;
  }

  platform::FileSystem& base_;
  const std::string root_;
  const bool by_text_;
  const SiteBounds& bounds_;
  // Written only before the queries.
  WalkedFiles walked_;
  Shards<std::optional<std::uint64_t>> lengths_;
  Shards<int> errors_;
  Shards<std::optional<std::vector<std::string>>> listings_;
  // Read without a lock: written only before the queries.
  TextMap<const std::vector<std::string>*> known_;
};

class WorkerFileSystem final : public platform::FileSystem {
 public:
  explicit WorkerFileSystem(SharedQueries& lengths) : lengths_(lengths) {}
  std::optional<std::uint64_t> FileLength(const std::string& path) override {
    return lengths_.Length(path);
  }
  std::optional<std::vector<std::string>> ListFolder(
      const std::string& path) override {
    return lengths_.Listing(path);
  }
  std::optional<platform::FileStamp> Stamp(const std::string& path) override {
    if (!lengths_.Allows(path)) return std::nullopt;
    return lengths_.base().Stamp(path);
  }
  std::optional<std::string> ReadFile(const std::string& path) override {
    if (!lengths_.Allows(path)) return std::nullopt;
    return lengths_.base().ReadFile(path);
  }
  bool ReadFileInto(const std::string& path, std::string& bytes) override {
    if (!lengths_.Allows(path)) {
      bytes.clear();
      return false;
    }
    return lengths_.base().ReadFileInto(path, bytes);
  }
  bool IsWriteProtected(const std::string& path) override {
    return lengths_.base().IsWriteProtected(path);
  }
  bool WriteFile(const std::string&, std::string_view) override {
    return false;  // a check writes nothing
  }

 private:
  SharedQueries& lengths_;
};

// Every distinct target path (normalized) of the site's references, by a
// number, with what the disk said of it at the check.
class TargetTable {
 public:
  struct Target {
    std::string path;
    std::optional<std::uint64_t> length;
    // The file's stamp when the picture was read: a picture can change its
    // size without changing its length.
    std::optional<platform::FileStamp> picture_stamp;
    std::optional<platform::PictureSize> picture;
    // Last, in the room the picture's size leaves: a site has many targets.
    bool picture_read = false;
    // In a check that keeps nothing for later: the walk index + 1 of the
    // document read from this target once its anchors are known, 0 before,
    // kSeveralDocuments when more than one record is this target.
    std::uint32_t read_document = 0;
  };
  static constexpr std::uint32_t kSeveralDocuments = 0xffffffff;

  // The number of `path`; `is_new` tells the first caller.
  std::uint32_t Intern(std::string_view path, bool& is_new) {
    const std::uint64_t hash = HashText(path);
    Shard& shard = shards_[hash % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    if (2 * (shard.items.size() + 1) > shard.slots.size()) Grow(shard);
    std::uint64_t& slot = shard.slots[SlotOf(shard, path, hash)];
    is_new = slot == 0;
    if (is_new) {
      shard.items.push_back(Target{std::string(path), {}, {}, {}, {}, 0});
      slot = SlotValue(hash, shard.items.size() - 1);
    }
    return Id(slot, hash);
  }

  std::optional<std::uint32_t> Find(std::string_view path) {
    const std::uint64_t hash = HashText(path);
    Shard& shard = shards_[hash % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    if (shard.slots.empty()) return std::nullopt;
    const std::uint64_t slot = shard.slots[SlotOf(shard, path, hash)];
    if (slot == 0) return std::nullopt;
    return Id(slot, hash);
  }

  // Runs `f(target)` under the target's lock.
  template <typename F>
  auto With(std::uint32_t id, F&& f) {
    Shard& shard = shards_[id % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    return f(shard.items[id / kShards]);
  }

  // The target `id`, unlocked: only while no other thread uses it.
  Target& Unlocked(std::uint32_t id) {
    return shards_[id % kShards].items[id / kShards];
  }

  // One more than the largest id; only while no worker runs.
  std::size_t IdBound() const {
    std::size_t most = 0;
    for (std::size_t s = 0; s < kShards; ++s) {
      most = std::max(most, shards_[s].items.size());
    }
    return most * kShards;
  }

  // Every id, in increasing order (so workers taking them one after the
  // other ask different shards); only while no worker runs.
  std::vector<std::uint32_t> AllIds() const {
    std::vector<std::uint32_t> ids;
    const std::size_t bound = IdBound();
    for (std::size_t id = 0; id < bound; ++id) {
      if (id / kShards < shards_[id % kShards].items.size()) {
        ids.push_back(static_cast<std::uint32_t>(id));
      }
    }
    return ids;
  }

 private:
  // One of the kShards parts, under its own lock: targets in the order
  // they came, numbered by their paths.
  struct Shard {
    std::mutex mutex;
    // An open-addressed table of the items by path, each slot the high
    // half of the path's hash (which places it) and item number + 1 (its
    // low half), 0 when empty: a path is held once, by its item, and costs a
    // slot of 8 bytes in a table at most half full.
    std::vector<std::uint64_t> slots;
    std::deque<Target> items;
  };

  static std::uint64_t SlotValue(std::uint64_t hash, std::size_t item) {
    return (hash & 0xffffffff00000000) | (item + 1);
  }
  static std::uint32_t Id(std::uint64_t slot, std::uint64_t hash) {
    return static_cast<std::uint32_t>(((slot & 0xffffffff) - 1) * kShards +
                                      hash % kShards);
  }
  // The slot of `path` in `shard`, or the empty one where it goes.
  static std::size_t SlotOf(const Shard& shard, std::string_view path,
                            std::uint64_t hash) {
    const std::size_t mask = shard.slots.size() - 1;
    for (std::size_t s = (hash >> 32) & mask;; s = (s + 1) & mask) {
      const std::uint64_t slot = shard.slots[s];
      if (slot == 0) return s;
      if ((slot >> 32) == (hash >> 32) &&
          shard.items[(slot & 0xffffffff) - 1].path == path) {
        return s;
      }
    }
  }
  static void Grow(Shard& shard) {
    std::vector<std::uint64_t> old = std::move(shard.slots);
    shard.slots.assign(std::max<std::size_t>(64, 2 * old.size()), 0);
    const std::size_t mask = shard.slots.size() - 1;
    // A slot's place follows from the half of the hash it holds.
    for (const std::uint64_t slot : old) {
      if (slot == 0) continue;
      std::size_t s = (slot >> 32) & mask;
      while (shard.slots[s] != 0) s = (s + 1) & mask;
      shard.slots[s] = slot;
    }
  }

  std::array<Shard, kShards> shards_;
};

// Distinct texts in byte order, held in one block: a document's anchors,
// kept for the anchor pass at a few bytes each. The block holds the number
// of texts, where each ends (4 bytes each) and the texts one after another;
// no texts: no block.
class SortedTexts {
 public:
  SortedTexts() = default;
  // `texts` must be sorted and distinct; the texts of one block are fewer
  // than 4 GiB in all.
  explicit SortedTexts(const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    std::size_t size = 0;
    for (const std::string& text : texts) size += text.size();
    const std::size_t head = sizeof(std::uint32_t) * (texts.size() + 1);
    block_.resize(head + size);
    Put(0, static_cast<std::uint32_t>(texts.size()));
    std::size_t end = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      texts[i].copy(block_.data() + head + end, texts[i].size());
      end += texts[i].size();
      Put(i + 1, static_cast<std::uint32_t>(end));
    }
  }

  bool Contains(std::string_view text) const {
    std::size_t low = 0;
    std::size_t high = Count();
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      const int order = At(mid).compare(text);
      if (order == 0) return true;
      if (order < 0) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return false;
  }

 private:
  std::size_t Count() const { return block_.empty() ? 0 : Get(0); }
  void Put(std::size_t slot, std::uint32_t value) {
    std::memcpy(block_.data() + slot * sizeof value, &value, sizeof value);
  }
  std::uint32_t Get(std::size_t slot) const {
    std::uint32_t value = 0;
    std::memcpy(&value, block_.data() + slot * sizeof value, sizeof value);
    return value;
  }
  std::string_view At(std::size_t i) const {
    const std::size_t head = sizeof(std::uint32_t) * (Count() + 1);
    const std::size_t begin = i == 0 ? 0 : Get(i);
    return std::string_view(block_).substr(head + begin, Get(i + 1) - begin);
  }

  std::string block_;
};

struct RawFinding {
  FindingKind kind;
  std::string subject;
  std::string advice;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string reference;
  std::optional<scan::HtmlReferenceKind> reference_kind;
};

// The findings of one document as its record keeps them: each finding
// text (kind, subject, advice, reference) once for the places that give it
// one after another, as the many places of one reference or one entry do,
// and each place as the number of its text, its line, column and use.
class RecordFindings {
 public:
  // A finding text; its advice is one of the few distinct ones a
  // document's findings give.
  // A reference written as its subject is held once, as the subject: a
  // long one costs its length once, not twice.
  struct Text {
    FindingKind kind = FindingKind::kMissingFile;
    std::uint32_t advice : 31 = 0;
    std::uint32_t reference_is_subject : 1 = 0;
    std::string subject;
    std::string reference;  // empty when reference_is_subject

    template <typename Self>
    static auto& ReferenceOf(Self& text) {
      return text.reference_is_subject ? text.subject : text.reference;
    }
  };
  // One place with its text, read as a RawFinding.
  struct View {
    FindingKind kind;
    const std::string& subject;
    const std::string& advice;
    std::uint32_t line;
    std::uint32_t column;
    const std::string& reference;
    std::optional<scan::HtmlReferenceKind> reference_kind;
  };
  class Iterator {
   public:
    Iterator(const RecordFindings& findings, std::size_t at)
        : findings_(&findings), at_(at) {}
    View operator*() const { return (*findings_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const RecordFindings* findings_;
    std::size_t at_;
  };

  RecordFindings() = default;
  RecordFindings(RecordFindings&&) = default;
  RecordFindings& operator=(RecordFindings&&) = default;
  RecordFindings(const RecordFindings& other) : places_(other.places_) {
    if (other.texts_ != nullptr) {
      texts_ = std::make_unique<Texts>(*other.texts_);
    }
  }
  RecordFindings& operator=(const RecordFindings& other) {
    if (this != &other) *this = RecordFindings(other);
    return *this;
  }

  void push_back(RawFinding finding) { Put(std::move(finding)); }
  // A place whose texts another holds: the record copies each only when it
  // does not hold it yet, and a reference written as its subject never.
  struct Given {
    FindingKind kind;
    std::string_view subject;
    std::string_view advice;
    std::uint32_t line;
    std::uint32_t column;
    std::string_view reference;
    std::optional<scan::HtmlReferenceKind> reference_kind;
  };
  void Append(const Given& finding) { Put(finding); }
  // Room for `places` places.
  void reserve(std::size_t places) { places_.reserve(places); }
  void clear() {
    texts_.reset();
    places_.clear();
  }
  // Gives back the memory.
  void Release() {
    texts_.reset();
    std::vector<At>().swap(places_);
  }
  std::size_t size() const { return places_.size(); }
  bool empty() const { return places_.empty(); }
  View operator[](std::size_t i) const {
    const At& at = places_[i];
    const Text& text = texts_->texts[at.text];
    std::optional<scan::HtmlReferenceKind> use;
    if (at.use != 0) use = static_cast<scan::HtmlReferenceKind>(at.use - 1);
    return {text.kind, text.subject, texts_->advices[text.advice],
            at.line,   at.column,    Text::ReferenceOf(text),
            use};
  }
  // A place whose subject and reference may be moved from when `last`: no
  // later place reads them. They may be one string (a reference written as
  // its subject).
  struct Taken {
    FindingKind kind;
    std::string& subject;
    const std::string& advice;
    std::uint32_t line;
    std::uint32_t column;
    std::string& reference;
    std::optional<scan::HtmlReferenceKind> reference_kind;
    bool last;
  };
  // Calls `f(place)` with each place (a Taken) in order.
  template <typename F>
  void TakeEach(F&& f) {
    if (texts_ == nullptr) return;
    std::vector<std::uint32_t> last_place(texts_->texts.size(), 0);
    for (std::size_t i = 0; i < places_.size(); ++i) {
      last_place[places_[i].text] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t i = 0; i < places_.size(); ++i) {
      const At& at = places_[i];
      Text& text = texts_->texts[at.text];
      std::optional<scan::HtmlReferenceKind> use;
      if (at.use != 0) use = static_cast<scan::HtmlReferenceKind>(at.use - 1);
      f(Taken{text.kind, text.subject, texts_->advices[text.advice], at.line,
              at.column, Text::ReferenceOf(text), use,
              last_place[at.text] == i});
    }
  }

  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, places_.size()); }

 private:
  template <typename F>
  void Put(F&& finding) {
    // Moved from a RawFinding, copied from a Given.
    auto own = [](auto& text) {
      if constexpr (std::is_same_v<std::remove_cvref_t<F>, RawFinding>) {
        return std::move(text);
      } else {
        return std::string(text);
      }
    };
    // The texts of the last few places are looked at: an entry with more
    // than one finding gives them in turns.
    constexpr std::size_t kLookBack = 4;
    if (texts_ == nullptr) texts_ = std::make_unique<Texts>();
    // A document's first few advices are looked at, and its last: one
    // with many (each its own spelling to write) holds them as they come.
    constexpr std::size_t kAdvices = 16;
    std::vector<std::string>& advices = texts_->advices;
    std::size_t advice = advices.size();
    for (std::size_t a = 0; a < std::min(advices.size(), kAdvices); ++a) {
      if (advices[a] == finding.advice) {
        advice = a;
        break;
      }
    }
    if (advice == advices.size() && !advices.empty() &&
        advices.back() == finding.advice) {
      advice = advices.size() - 1;
    }
    if (advice == advices.size()) advices.push_back(own(finding.advice));
    std::deque<Text>& texts = texts_->texts;
    std::size_t text = texts.size();
    for (std::size_t back = 1; back <= kLookBack && back <= texts.size();
         ++back) {
      const Text& known = texts[texts.size() - back];
      if (known.kind == finding.kind && known.advice == advice &&
          known.subject == finding.subject &&
          Text::ReferenceOf(known) == finding.reference) {
        text = texts.size() - back;
        break;
      }
    }
    if (text == texts.size()) {
      const bool same = finding.reference == finding.subject;
      texts.push_back({finding.kind, static_cast<std::uint32_t>(advice), same,
                       own(finding.subject),
                       same ? std::string() : own(finding.reference)});
    }
    places_.push_back({static_cast<std::uint32_t>(text), finding.line,
                       finding.column,
                       finding.reference_kind
                           ? static_cast<std::uint8_t>(
                                 static_cast<int>(*finding.reference_kind) + 1)
                           : std::uint8_t{0}});
  }
  struct At {
    std::uint32_t text = 0;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::uint8_t use = 0;  // scan::HtmlReferenceKind + 1; 0: none
  };
  struct Texts {
    // Grown without moving what it holds: a page of many distinct findings
    // holds each once, never once more while their list grows.
    std::deque<Text> texts;
    std::vector<std::string> advices;
  };
  // Made at the first finding: most documents have few or none.
  std::unique_ptr<Texts> texts_;
  std::vector<At> places_;
};

// A reference with a fragment, at one place: its target and the fragment
// are read again from the table and the reference when they are needed, so
// the many fragments of a site hold nothing twice. The reference is the
// record's fragment_texts from `at`, `size` bytes.
struct FragmentReference {
  std::uint32_t target = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::uint32_t at = 0;
  std::uint32_t size = 0;
  scan::HtmlReferenceKind kind = scan::HtmlReferenceKind::kLink;
};

// True for the site folder `root`'s own path (without its final "/").
inline bool IsSiteFolder(std::string_view root, std::string_view normalized) {
  return normalized.size() + 1 == root.size() && root.starts_with(normalized);
}

// A normalized path as the report names it: relative to the site folder
// `root` (ending in "/") when inside.
inline std::string SubjectOf(std::string_view root,
                             const std::string& normalized) {
  if (normalized.size() >= root.size() &&
      std::string_view(normalized).starts_with(root)) {
    return normalized.substr(root.size());
  }
  if (IsSiteFolder(root, normalized)) return ".";
  return normalized;
}

struct DocumentRecord {
  std::size_t folder = 0;  // index into the tree's folders
  std::string name;
  std::string relative;
  std::uint32_t self = 0;
  // Beside `self`, in the room it leaves: a site has many records.
  bool loaded = false;
  // It could not be read: that is all a report says of it (no orphan).
  bool unreadable = false;
  std::optional<platform::FileStamp> stamp;
  RecordFindings findings;
  SortedTexts anchors;
  std::vector<FragmentReference> fragments;
  std::string fragment_texts;  // the fragments' references, one after another
  // The fragments no element of their target names, at the last check that
  // read every document.
  std::vector<RawFinding> missing_anchors;
  std::vector<std::uint32_t> found_targets;  // other files it leads to
  std::vector<std::uint32_t> all_targets;    // every local target
  PageWeight weight;
};

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_CHECK_RECORDS_H_
