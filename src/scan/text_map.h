#ifndef SKEINLY_SCAN_TEXT_MAP_H_
#define SKEINLY_SCAN_TEXT_MAP_H_

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace skeinly::scan {

// Hashes texts of any kind alike, so a table keyed by std::string is searched
// with a view and a lookup builds no key.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

// A table keyed by text, searched with std::string_view as well.
template <typename T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_TEXT_MAP_H_
