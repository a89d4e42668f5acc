#ifndef SKEINLY_SCAN_SHARED_TEXT_TABLE_H_
#define SKEINLY_SCAN_SHARED_TEXT_TABLE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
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
      delete slots_[i].load(std::memory_order_relaxed);
    }
  }
  SharedTextTable(const SharedTextTable&) = delete;
  SharedTextTable& operator=(const SharedTextTable&) = delete;

  // The value of `text` in `group`, or nullptr.
  const T* Find(std::uint32_t group, std::string_view text) const {
    const std::uint64_t hash = HashOf(group, text);
    for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
      const Item* item = slots_[s].load(std::memory_order_acquire);
      if (item == nullptr) return nullptr;
      if (item->Is(hash, group, text)) return &item->value;
    }
  }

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
    auto item = std::make_unique<Item>(hash, group, text, std::move(value));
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
  struct Item {
    Item(std::uint64_t h, std::uint32_t g, std::string_view t, T v)
        : hash(h), group(g), text(t), value(std::move(v)) {}
    bool Is(std::uint64_t h, std::uint32_t g, std::string_view t) const {
      return hash == h && group == g && text == t;
    }
    std::uint64_t hash;
    std::uint32_t group;
    std::string text;
    T value;
  };

  static std::uint64_t HashOf(std::uint32_t group, std::string_view text) {
    return ReferenceSet::Hash(text) ^
           ((std::uint64_t{group} + 1) * 0x9e3779b97f4a7c15ULL);
  }

  std::unique_ptr<std::atomic<Item*>[]> slots_;
  std::size_t mask_ = 0;
  std::size_t room_ = 0;
  std::atomic<std::size_t> count_{0};
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_SHARED_TEXT_TABLE_H_
