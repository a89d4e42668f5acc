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
  bool Insert(std::string_view reference);
  std::size_t size() const { return count_; }

 private:
  // 8 bytes, so that the table of a big document's references stays in
  // cache.
  struct Slot {
    std::uint32_t tag = 0;     // high bits of the hash, never 0 when used
    std::uint32_t offset = 0;  // of the reference's record in bytes_
  };
  static std::uint64_t Hash(std::string_view text);
  void Grow();
  std::string_view TextAt(std::uint32_t offset) const;

  std::vector<Slot> slots_;
  // The distinct references, one after the other, each as its length
  // (7 bits a byte, low bits first) followed by its bytes, so that a compare
  // reads one place.
  std::string bytes_;
  std::size_t count_ = 0;
  // References that do not fit under a 32-bit offset (which only a document
  // of more than 4 GiB can have) are kept here.
  std::vector<std::string> huge_;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_REFERENCE_SET_H_
