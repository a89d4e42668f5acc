#ifndef SKEINLY_SCAN_TEXT_INDEX_H_
#define SKEINLY_SCAN_TEXT_INDEX_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "scan/reference_set.h"

namespace skeinly::scan {

// Values by text for a walk that looks up far more texts than it adds: the
// texts are kept one after the other in one block and found through an
// open-addressing table of numbers, so a lookup costs a hash and a compare
// and an addition allocates only when a block grows. Clear keeps the
// memory for the next use. Values are numbered in the order they came.
template <typename T>
class TextIndex {
 public:
  // The number of the value of `text`, or -1.
  std::ptrdiff_t Find(std::string_view text) const {
    if (items_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t hash = ReferenceSet::Hash(text);
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      const std::uint32_t slot = slots_[s];
      if (slot == 0) return -1;
      const Item& item = items_[slot - 1];
      if (item.hash == hash && TextOf(item) == text) {
        return static_cast<std::ptrdiff_t>(slot - 1);
      }
    }
  }

  // Adds `value` under `text`, which must not be there yet; its number.
  std::size_t Add(std::string_view text, T value) {
    if (2 * (items_.size() + 1) > slots_.size()) Grow();
    items_.push_back({bytes_.size(), text.size(), ReferenceSet::Hash(text),
                      std::move(value)});
    bytes_.append(text);
    Place(items_.size() - 1);
    return items_.size() - 1;
  }

  T& At(std::size_t number) { return items_[number].value; }
  const T& At(std::size_t number) const { return items_[number].value; }
  std::size_t size() const { return items_.size(); }

  void Clear() {
    items_.clear();
    bytes_.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
  }

 private:
  struct Item {
    std::size_t at;
    std::size_t size;
    std::uint64_t hash;
    T value;
  };

  std::string_view TextOf(const Item& item) const {
    return std::string_view(bytes_).substr(item.at, item.size);
  }

  void Place(std::size_t number) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = items_[number].hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<std::uint32_t>(number + 1);
  }

  void Grow() {
    slots_.assign(slots_.empty() ? 64 : 2 * slots_.size(), 0);
    for (std::size_t i = 0; i < items_.size(); ++i) Place(i);
  }

  std::vector<std::uint32_t> slots_;  // value number + 1; 0: empty
  std::vector<Item> items_;
  std::string bytes_;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_TEXT_INDEX_H_
