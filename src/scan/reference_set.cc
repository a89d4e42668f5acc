/*
 * Keeps distinct texts in one append-only block and finds them through a table probed slot by
 * slot. Insert reduces the hash to a tag, starts at the slot SlotOf gives for it and walks on to
 * an equal text or a free slot, where the new record goes. Nothing is removed, so a free slot ends
 * the search. The prefetch calls compute the same first slot and change nothing.
 */
#include "scan/reference_set.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace skeinly::scan {

namespace {

constexpr std::size_t kMaxArena = std::numeric_limits<std::uint32_t>::max();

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
  // Tag 0 marks a free slot, so a hash whose high half is 0 takes tag 1; the text compare in
  // Insert separates texts that share a tag.
  return tag == 0 ? 1 : tag;
}

}  // namespace

ReferenceSet::ReferenceSet() : slots_(std::size_t{1} << kInitialBits) {}

std::uint64_t ReferenceSet::Hash(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
  auto word_at = [](const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
  };
  if (n >= 8) {
    std::size_t i = 0;
    // The strict test leaves 1 to 8 bytes for the last word: of 12 bytes, 0 to 7 are mixed here
    // and 4 to 11 below.
    for (; i + 8 < n; i += 8) {
      h = (h ^ word_at(p + i)) * 0x9fb21c651e98df25ULL;
      h ^= h >> 28;
    }
    // The last word ends with the text (it may overlap the one before).
    h ^= word_at(p + n - 8);
  } else {
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < n; ++i) {
      tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]))
              << (8 * i);
    }
    h ^= tail;
  }
  return Mix(h);
}

// The view points into bytes_, so it holds only until the next append.
std::string_view ReferenceSet::TextAt(std::uint32_t offset) const {
  std::size_t at = offset;
  std::size_t length = 0;
  for (int shift = 0;; shift += 7) {
    unsigned char byte = static_cast<unsigned char>(bytes_[at++]);
    length |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  return std::string_view(bytes_.data() + at, length);
}

void ReferenceSet::PrefetchSlot(std::uint64_t hash) const {
  __builtin_prefetch(&slots_[SlotOf(TagOf(hash))]);
}

void ReferenceSet::PrefetchRecord(std::uint64_t hash) const {
  const Slot& slot = slots_[SlotOf(TagOf(hash))];
  if (slot.tag != 0) __builtin_prefetch(bytes_.data() + slot.offset);
}

bool ReferenceSet::Insert(std::string_view reference, std::uint64_t hash) {
  // Ten bytes is the longest prefix a 64-bit length can need at 7 bits a byte.
  if (bytes_.size() + reference.size() + 10 > kMaxArena) {
    if (std::find(huge_.begin(), huge_.end(), reference) != huge_.end()) {
      return false;
    }
    huge_.emplace_back(reference);
    ++count_;
    return true;
  }
  const std::uint32_t tag = TagOf(hash);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = SlotOf(tag);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.tag == 0) {
      slot.tag = tag;
      slot.offset = static_cast<std::uint32_t>(bytes_.size());
      // A length of 300 is written as 0xAC 0x02: 44 with the continue bit, then 2.
      for (std::size_t n = reference.size();; n >>= 7) {
        bytes_ += static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
        if (n <= 0x7F) break;
      }
      bytes_.append(reference);
      // At most 70% full, so probes stay short.
      if (++count_ * 10 > slots_.size() * 7 && shift_ > 1) Grow();
      return true;
    }
    if (slot.tag == tag && TextAt(slot.offset) == reference) return false;
  }
}

void ReferenceSet::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  // SlotOf must use the new size before any slot is placed: going from 1024 to 2048 slots, the
  // shift drops from 22 to 21.
  --shift_;
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.tag == 0) continue;
    // The slot follows from the tag alone, so nothing stored is read.
    std::size_t i = SlotOf(slot.tag);
    while (slots_[i].tag != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace skeinly::scan
