/*
 * Tests file names against wildcard patterns and puts them in alphabetical order.
 */
#include "scan/file_pattern.h"

#include "platform/ascii.h"
#include "platform/wildcard.h"

namespace skeinly::scan {
bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  return platform::MatchesWildcard(name, pattern);
}

bool NameLessIgnoringCase(std::string_view a, std::string_view b) {
  const int order = platform::CompareIgnoringCase(a, b);
  // "a.txt" and "A.txt" tie in the first comparison, so byte order puts "A.txt" first.
  return order != 0 ? order < 0 : a < b;
}

}  // namespace skeinly::scan
