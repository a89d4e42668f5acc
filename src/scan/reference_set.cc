#include "scan/reference_set.h"

#include <cstring>

namespace skeinly::scan {

namespace {

constexpr std::size_t kInitialSlots = 1024;  // a power of two

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 29;
  h *= 0x94d049bb133111ebULL;
  h ^= h >> 32;
  return h;
}

std::uint32_t TagOf(std::uint64_t hash) {
  std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32);
  return tag == 0 ? 1 : tag;
}

}  // namespace

ReferenceSet::ReferenceSet() : slots_(kInitialSlots) {}

std::uint64_t ReferenceSet::Hash(std::string_view text) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ text.size();
  const char* p = text.data();
  std::size_t n = text.size();
  for (; n >= 8; n -= 8, p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0x9fb21c651e98df25ULL;
    h ^= h >> 28;
  }
  std::uint64_t tail = 0;
  if (n > 0) std::memcpy(&tail, p, n);
  return Mix(h ^ tail);
}

std::pair<std::size_t, bool> ReferenceSet::Add(std::string_view reference) {
  const std::uint64_t hash = Hash(reference);
  const std::uint32_t tag = TagOf(hash);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.tag == 0) {
      slot.tag = tag;
      slot.index = static_cast<std::uint32_t>(spans_.size());
      spans_.push_back(Span{bytes_.size(), reference.size()});
      hashes_.push_back(hash);
      bytes_.append(reference);
      std::size_t index = spans_.size() - 1;
      // At most half full, so probes stay short.
      if (spans_.size() * 2 > slots_.size()) Grow();
      return {index, true};
    }
    if (slot.tag == tag) {
      const Span& span = spans_[slot.index];
      if (span.length == reference.size() &&
          std::memcmp(bytes_.data() + span.offset, reference.data(),
                      reference.size()) == 0) {
        return {slot.index, false};
      }
    }
  }
}

void ReferenceSet::Grow() {
  slots_.assign(slots_.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = 0; k < spans_.size(); ++k) {
    std::size_t i = hashes_[k] & mask;
    while (slots_[i].tag != 0) i = (i + 1) & mask;
    slots_[i] = Slot{TagOf(hashes_[k]), static_cast<std::uint32_t>(k)};
  }
}

}  // namespace skeinly::scan
