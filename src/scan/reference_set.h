#ifndef SKEINLY_SCAN_REFERENCE_SET_H_
#define SKEINLY_SCAN_REFERENCE_SET_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skeinly::scan {

// The set of references a walk has listed, compared exactly (letter case
// counts). Built for a walk over a big document where most occurrences are
// repeats: the distinct references are copied into one compact block and
// indexed by a small open-addressing table, so a repeat costs a hash and a
// compare in memory that stays in cache, not a trip back into the document.
class ReferenceSet {
 public:
  ReferenceSet();

  // True when `reference` was new (it is now in the set).
  bool Insert(std::string_view reference) { return Add(reference).second; }
  // The index of `reference` (0 for the first one added, and so on) and
  // whether it was new.
  std::pair<std::size_t, bool> Add(std::string_view reference);
  std::size_t size() const { return spans_.size(); }

 private:
  struct Slot {
    std::uint32_t tag = 0;    // high bits of the hash, never 0 when used
    std::uint32_t index = 0;  // into spans_, valid when tag != 0
  };
  struct Span {
    std::size_t offset;
    std::size_t length;
  };
  static std::uint64_t Hash(std::string_view text);
  void Grow();

  std::vector<Slot> slots_;
  std::vector<Span> spans_;  // where each distinct reference is in bytes_
  std::vector<std::uint64_t> hashes_;  // each distinct reference's hash
  std::string bytes_;  // the distinct references, one after the other
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_REFERENCE_SET_H_
