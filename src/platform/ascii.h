#ifndef SKEINLY_PLATFORM_ASCII_H_
#define SKEINLY_PLATFORM_ASCII_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace skeinly::platform {

// The one letter-case rule of this system: HTML keywords, file and folder
// names, settings sections and keys, key names, URL schemes and host names
// are compared ignoring ASCII letter case only. Bytes above 127 are never
// folded, whatever encoding a text is in, so "\xC9" (É in Latin-1) and
// "\xE9" (é) stay two names, as they are two files on disk.

constexpr bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `c` as a small letter when it is an ASCII capital, else unchanged.
constexpr char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// `c` as a capital when it is an ASCII small letter, else unchanged.
constexpr char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

constexpr bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
         c == '\v';
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

constexpr bool StartsWithIgnoringCase(std::string_view text,
                                      std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Orders `a` and `b` with both sides upper-cased, byte by byte as unsigned
// values, a prefix first: negative, zero or positive. Upper-casing (not
// lower-casing) decides where "_" and the other characters between "Z" and
// "a" sort: after every letter.
constexpr int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto ua = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto ub = static_cast<unsigned char>(UpperAscii(b[i]));
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// `text` with every ASCII capital made small: the key under which names
// that differ in letter case only meet.
inline std::string FoldedName(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldAscii(c);
  return out;
}

constexpr std::string_view TrimAsciiSpace(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_ASCII_H_
