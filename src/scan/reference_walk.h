#ifndef SKEINLY_SCAN_REFERENCE_WALK_H_
#define SKEINLY_SCAN_REFERENCE_WALK_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace skeinly::scan {

// The references of one walk over a text: the text from a target's end up to
// the next double quote. Remembers where the last search for a quote ended,
// so a text with many targets and no quote after them is still read once,
// not once per target.
class ReferenceWalk {
 public:
  explicit ReferenceWalk(std::string_view text) : text_(text) {}

  // The reference starting at `start` (a target's end), or nullopt when no
  // double quote follows. Calls must come with non-decreasing `start`.
  std::optional<std::string_view> ReferenceAt(std::size_t start);

 private:
  std::string_view text_;
  std::size_t searched_from_ = std::string_view::npos;
  std::size_t quote_ = std::string_view::npos;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_REFERENCE_WALK_H_
