/*
 * Matches file names against list patterns and orders them for display, both without regard to
 * ASCII letter case.
 */
#include "scan/file_pattern.h"

#include <cstddef>

#include "platform/ascii.h"

namespace skeinly::scan {
bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative wildcard match with one back-tracking point: linear for the
  // patterns the lists use, never exponential.
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' ||
         (pattern[p] != '*' &&
          platform::UpperAscii(pattern[p]) == platform::UpperAscii(name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      // Lets the last "*" take one more character and retries. For "aab" and "*ab", "b" fails on
      // the second "a", so the star takes the first "a" and "ab" then matches.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool NameLessIgnoringCase(std::string_view a, std::string_view b) {
  const int order = platform::CompareIgnoringCase(a, b);
  // "A.htm" and "a.htm" compare equal when folded, so byte order puts "A.htm" first.
  return order != 0 ? order < 0 : a < b;
}

}  // namespace skeinly::scan
