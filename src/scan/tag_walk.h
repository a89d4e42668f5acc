#ifndef SKEINLY_SCAN_TAG_WALK_H_
#define SKEINLY_SCAN_TAG_WALK_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "scan/folded_text.h"

namespace skeinly::scan {

// One pass over `text` for two targets that start with the same byte that
// is not a letter (the link and the image target both start with "<"),
// found without regard to ASCII letter case. Calls on_first(match_end) or
// on_second(match_end) for each occurrence in text order; a search goes on
// after the end of a match, as successive finds of one target do. The two
// lists the scan fills are independent, so one pass serves both.
template <typename OnFirst, typename OnSecond>
void WalkTwoTargets(std::string_view text, std::string_view first,
                    std::string_view second, OnFirst&& on_first,
                    OnSecond&& on_second) {
  if (first.empty() || second.empty() || first[0] != second[0]) return;
  const FoldedText first_rest(first.substr(1));
  const FoldedText second_rest(second.substr(1));
  const char* base = text.data();
  const char* end = base + text.size();
  const char* p = base;
  while (p < end) {
    const char* hit = static_cast<const char*>(
        std::memchr(p, first[0], static_cast<std::size_t>(end - p)));
    if (hit == nullptr) return;
    const std::size_t left = static_cast<std::size_t>(end - hit) - 1;
    const std::size_t at = static_cast<std::size_t>(hit - base);
    if (left >= first_rest.size() && first_rest.MatchesAt(hit + 1)) {
      on_first(at + first.size());
      p = hit + first.size();
    } else if (left >= second_rest.size() && second_rest.MatchesAt(hit + 1)) {
      on_second(at + second.size());
      p = hit + second.size();
    } else {
      p = hit + 1;
    }
  }
}

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_TAG_WALK_H_
