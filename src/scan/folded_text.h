#ifndef SKEINLY_SCAN_FOLDED_TEXT_H_
#define SKEINLY_SCAN_FOLDED_TEXT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"

namespace skeinly::scan {

// A text to compare without regard to ASCII letter case, held as 8-byte
// words: a word of the searched text matches when, with the 0x20 bit set at
// this text's letter positions, both are equal. That bit is all that tells
// an ASCII capital from its small letter, and no other byte becomes a letter
// by it. The viewed text must outlive this.
class FoldedText {
 public:
  explicit FoldedText(std::string_view rest) : rest_(rest) {
    for (std::size_t w = 0; w < kWords && w * 8 < rest.size(); ++w) {
      std::uint64_t word = 0;
      std::uint64_t mask = 0;
      for (std::size_t k = 0; k < 8 && w * 8 + k < rest.size(); ++k) {
        unsigned char c =
            static_cast<unsigned char>(platform::FoldAscii(rest[w * 8 + k]));
        std::uint64_t fold =
            platform::IsAsciiLetter(static_cast<char>(c)) ? 0x20 : 0;
        word |= static_cast<std::uint64_t>(c) << (8 * k);
        mask |= fold << (8 * k);
        valid_[w] |= std::uint64_t{0xFF} << (8 * k);
      }
      words_[w] = word;
      masks_[w] = mask;
    }
  }

  std::size_t size() const { return rest_.size(); }

  // Whether the text at `at` (with at least size() bytes) matches.
  bool MatchesAt(const char* at) const {
    if (rest_.size() > kWords * 8) {
      return platform::EqualsIgnoringCase(std::string_view(at, rest_.size()),
                                          rest_);
    }
    for (std::size_t w = 0; w * 8 < rest_.size(); ++w) {
      std::uint64_t text = 0;
      std::size_t n = std::min<std::size_t>(8, rest_.size() - w * 8);
      if (n == 8) {
        std::memcpy(&text, at + w * 8, 8);
      } else {
        for (std::size_t k = 0; k < n; ++k) {
          text |= static_cast<std::uint64_t>(
                      static_cast<unsigned char>(at[w * 8 + k]))
                  << (8 * k);
        }
      }
      if (((text | masks_[w]) & valid_[w]) != (words_[w] | masks_[w])) {
        return false;
      }
    }
    return true;
  }

 private:
  static constexpr std::size_t kWords = 4;
  std::string_view rest_;
  std::uint64_t words_[kWords] = {};
  std::uint64_t masks_[kWords] = {};
  std::uint64_t valid_[kWords] = {};
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_FOLDED_TEXT_H_
