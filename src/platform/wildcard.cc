/*
 * Matches text against a wildcard pattern in one loop, going back only to the latest "*" on a
 * mismatch.
 */
#include "platform/wildcard.h"

#include <cstddef>

#include "platform/ascii.h"

namespace skeinly::platform {

bool MatchesWildcard(std::string_view text, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_n = 0;
  while (n < text.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' ||
         (pattern[p] != '*' && FoldAscii(pattern[p]) == FoldAscii(text[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      // Lets the latest "*" take one more character and retries: "*ab" on "aab" fails at the
      // second "a", then matches from there.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace skeinly::platform
