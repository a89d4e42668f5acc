#ifndef SKEINLY_SCAN_REFERENCE_SET_H_
#define SKEINLY_SCAN_REFERENCE_SET_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::scan {

// The set of references a walk has listed, compared exactly (letter case
// counts). Built for a walk over a big document where most occurrences are
// repeats: the distinct references are copied into one compact block and
// indexed by a small open-addressing table, so a repeat costs a hash, one
// table slot and a compare in memory that stays in cache, not a trip back
// into the document.
class ReferenceSet {
 public:
  ReferenceSet();

  // True when `reference` was new (it is now in the set).
  bool Insert(std::string_view reference) {
    return Insert(reference, Hash(reference));
  }
  // The same with the reference's Hash() already known.
  bool Insert(std::string_view reference, std::uint64_t hash);
  std::size_t size() const { return count_; }

  static std::uint64_t Hash(std::string_view text);
  // Hints that an Insert with this hash follows soon: the table slot, and
  // (once the slot is at hand) the stored reference it leads to, are asked
  // of the memory ahead, so that a walk over a big document does not wait
  // for them one by one.
  void PrefetchSlot(std::uint64_t hash) const;
  void PrefetchRecord(std::uint64_t hash) const;

 private:
  // 8 bytes, so that the table of a big document's references stays in
  // cache.
  struct Slot {
    std::uint32_t tag = 0;     // high bits of the hash, never 0 when used
    std::uint32_t offset = 0;  // of the reference's record in bytes_
  };
  void Grow();
  // The first slot to probe for a tag: the tag's top bits, spread by a
  // multiplication, so growing the table needs no hash of the texts.
  std::size_t SlotOf(std::uint32_t tag) const {
    return static_cast<std::uint32_t>(tag * 0x9e3779b1u) >> shift_;
  }
  std::string_view TextAt(std::uint32_t offset) const;

  std::vector<Slot> slots_;
  static constexpr int kInitialBits = 8;
  int shift_ = 32 - kInitialBits;  // 32 - log2(slots_.size())
  // The distinct references, one after the other, each as its length
  // (7 bits a byte, low bits first) followed by its bytes, so that a compare
  // reads one place.
  std::string bytes_;
  std::size_t count_ = 0;
  // References that do not fit under a 32-bit offset (which only a document
  // of more than 4 GiB can have) are kept here.
  std::vector<std::string> huge_;
};

// Feeds a walk's occurrences to a ReferenceSet a few occurrences late,
// prefetching for each meanwhile, and hands every new reference on in the
// order the walk found them.
class ReferenceQueue {
 public:
  explicit ReferenceQueue(ReferenceSet& set) : set_(set) {}

  // Queues an occurrence; `on_new(reference, match_end)` is called for the
  // one that leaves the queue when it is new.
  template <typename OnNew>
  void Push(std::string_view reference, std::size_t match_end, OnNew&& on_new) {
    if (count_ == kDepth) Pop(on_new);
    Item& item = items_[(first_ + count_) % kDepth];
    item = Item{reference, match_end, ReferenceSet::Hash(reference)};
    set_.PrefetchSlot(item.hash);
    ++count_;
    if (count_ > kDepth / 2) {
      set_.PrefetchRecord(
          items_[(first_ + count_ - 1 - kDepth / 2) % kDepth].hash);
    }
  }

  // Hands on what is still queued.
  template <typename OnNew>
  void Flush(OnNew&& on_new) {
    while (count_ > 0) Pop(on_new);
  }

 private:
  static constexpr std::size_t kDepth = 8;
  struct Item {
    std::string_view reference;
    std::size_t match_end = 0;
    std::uint64_t hash = 0;
  };
  template <typename OnNew>
  void Pop(OnNew& on_new) {
    const Item item = items_[first_];
    first_ = (first_ + 1) % kDepth;
    --count_;
    if (set_.Insert(item.reference, item.hash)) {
      on_new(item.reference, item.match_end);
    }
  }

  ReferenceSet& set_;
  Item items_[kDepth];
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_REFERENCE_SET_H_
