#include "scan/file_pattern.h"

#include <cstddef>

namespace skeinly::scan {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

}  // namespace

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
         (pattern[p] != '*' && Upper(pattern[p]) == Upper(name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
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
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const char ua = Upper(a[i]);
    const char ub = Upper(b[i]);
    if (ua != ub) {
      return static_cast<unsigned char>(ua) < static_cast<unsigned char>(ub);
    }
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace skeinly::scan
