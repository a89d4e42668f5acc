#ifndef SKEINLY_SCAN_SHARED_TEXT_TABLE_H_
#define SKEINLY_SCAN_SHARED_TEXT_TABLE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "scan/reference_set.h"

namespace skeinly::scan {

// Values by a group number and a text, shared by threads that look up far
// more than they add: a lookup takes no lock and allocates nothing, an
// addition one allocation. Values are never changed nor removed while the
// table lives, so a value found stays valid. The table holds at most half
// as many values as it was made with slots; once full it adds nothing more
// and its callers find the value again themselves, so its memory stays
// within what its maker chose.
template <typename T>
class SharedTextTable {
 public:
  // Room for `most` values at least (0: none).
  explicit SharedTextTable(std::size_t most) {
    std::size_t size = 16;
    while (size < 2 * most) size *= 2;
    slots_ = std::make_unique<std::atomic<Item*>[]>(size);
    mask_ = size - 1;
    room_ = most;
    for (std::size_t i = 0; i < size; ++i) {
      slots_[i].store(nullptr, std::memory_order_relaxed);
    }
  }
  ~SharedTextTable() {
    for (std::size_t i = 0; i <= mask_; ++i) {
      if (Item* item = slots_[i].load(std::memory_order_relaxed)) {
        Deleter()(item);
      }
    }
  }
  SharedTextTable(const SharedTextTable&) = delete;
  SharedTextTable& operator=(const SharedTextTable&) = delete;

  // The value of `text` in `group`, or nullptr.
  const T* Find(std::uint32_t group, std::string_view text) const {
    return Find(group, text, HashOf(group, text));
  }
  // The same with `hash`, HashOf(group, text), already known.
  const T* Find(std::uint32_t group, std::string_view text,
                std::uint64_t hash) const {
    for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
      const Item* item = slots_[s].load(std::memory_order_acquire);
      if (item == nullptr) return nullptr;
      if (item->Is(hash, group, text)) return &item->value;
    }
  }

  // The hash a Find or the prefetches below take.
  static std::uint64_t HashOf(std::uint32_t group, std::string_view text) {
    return ReferenceSet::Hash(text) ^
           ((std::uint64_t{group} + 1) * 0x9e3779b97f4a7c15ULL);
  }
  // Hints that a Find of `hash` follows soon: its first slot, and (once
  // that slot is at hand) the value it leads to, are asked of the memory
  // ahead, so a caller with many texts to find does not wait for each in
  // turn. Neither changes the table.
  void PrefetchSlot(std::uint64_t hash) const {
    __builtin_prefetch(&slots_[hash & mask_]);
  }
  void PrefetchValue(std::uint64_t hash) const {
    if (const Item* item =
            slots_[hash & mask_].load(std::memory_order_relaxed)) {
      __builtin_prefetch(item);
      __builtin_prefetch(reinterpret_cast<const char*>(item) + sizeof(Item));
    }
  }

  // True when Add would add nothing (other threads may be adding).
  bool Full() const { return count_.load(std::memory_order_relaxed) >= room_; }

  // Adds `value` under `text` in `group` and gives the value held there:
  // `value`, moved in, or the one another thread added first. nullptr when
  // the table is full (or nearly, while other threads add): `value` is then
  // left as it was.
  const T* Add(std::uint32_t group, std::string_view text, T&& value) {
    if (count_.fetch_add(1, std::memory_order_relaxed) >= room_) {
      count_.fetch_sub(1, std::memory_order_relaxed);
      return Find(group, text);
    }
    const std::uint64_t hash = HashOf(group, text);
    std::unique_ptr<Item, Deleter> item(Item::Make(hash, group, text, value));
    for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
      Item* held = slots_[s].load(std::memory_order_acquire);
      if (held == nullptr) {
        if (slots_[s].compare_exchange_strong(held, item.get(),
                                              std::memory_order_acq_rel,
                                              std::memory_order_acquire)) {
          return &item.release()->value;
        }
        // Another thread took the slot: `held` is its item.
      }
      if (held->Is(hash, group, text)) {
        count_.fetch_sub(1, std::memory_order_relaxed);
        return &held->value;
      }
    }
  }

 private:
  // One allocation: the item, then its text's bytes.
  struct Item {
    Item(std::uint64_t h, std::uint32_t g, std::uint32_t n, T&& v)
        : hash(h), group(g), size(n), value(std::move(v)) {}
    static Item* Make(std::uint64_t hash, std::uint32_t group,
                      std::string_view text, T& value) {
      void* at = ::operator new(sizeof(Item) + text.size());
      Item* item =
          new (at) Item(hash, group, static_cast<std::uint32_t>(text.size()),
                        std::move(value));
      std::memcpy(reinterpret_cast<char*>(item) + sizeof(Item), text.data(),
                  text.size());
      return item;
    }
    std::string_view Text() const {
      return {reinterpret_cast<const char*>(this) + sizeof(Item), size};
    }
    bool Is(std::uint64_t h, std::uint32_t g, std::string_view t) const {
      return hash == h && group == g && size == t.size() &&
             std::memcmp(Text().data(), t.data(), size) == 0;
    }
    std::uint64_t hash;
    std::uint32_t group;
    std::uint32_t size;
    T value;
  };
  struct Deleter {
    void operator()(Item* item) const {
      item->~Item();
      ::operator delete(item);
    }
  };

  std::unique_ptr<std::atomic<Item*>[]> slots_;
  std::size_t mask_ = 0;
  std::size_t room_ = 0;
  std::atomic<std::size_t> count_{0};
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_SHARED_TEXT_TABLE_H_
