#include "scan/text_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "scan/ascii.h"

namespace skeinly::scan {

namespace {

// memchr for either of two bytes. Each byte is searched within a bounded
// window, so a byte that is rare (or absent) costs one window, not a pass to
// the end of the text on every call.
const char* FindEitherByte(const char* begin, const char* end, char a, char b) {
  constexpr std::size_t kWindow = 64 * 1024;
  while (begin < end) {
    const char* window_end =
        begin +
        std::min<std::size_t>(kWindow, static_cast<std::size_t>(end - begin));
    std::size_t length = static_cast<std::size_t>(window_end - begin);
    const char* hit_a = static_cast<const char*>(std::memchr(begin, a, length));
    std::size_t limit =
        hit_a ? static_cast<std::size_t>(hit_a - begin) : length;
    const char* hit_b = static_cast<const char*>(std::memchr(begin, b, limit));
    if (hit_b) return hit_b;
    if (hit_a) return hit_a;
    begin = window_end;
  }
  return nullptr;
}

}  // namespace

// The needle after its first byte, as 8-byte words to compare with a word
// of the text: a text word equals a needle word when, with the 0x20 bit set
// at the needle's letter positions, both are equal; that bit is all that
// tells an ASCII capital from its small letter, and no other byte gets a
// letter by it.
class FoldedRest {
 public:
  explicit FoldedRest(std::string_view rest) : rest_(rest) {
    for (std::size_t w = 0; w < kWords && w * 8 < rest.size(); ++w) {
      std::uint64_t word = 0;
      std::uint64_t mask = 0;
      for (std::size_t k = 0; k < 8 && w * 8 + k < rest.size(); ++k) {
        unsigned char c =
            static_cast<unsigned char>(FoldAscii(rest[w * 8 + k]));
        std::uint64_t fold = (c >= 'a' && c <= 'z') ? 0x20 : 0;
        word |= static_cast<std::uint64_t>(c) << (8 * k);
        mask |= fold << (8 * k);
        valid_[w] |= std::uint64_t{0xFF} << (8 * k);
      }
      words_[w] = word;
      masks_[w] = mask;
    }
  }

  // Whether the text at `at` (with at least rest.size() bytes) matches.
  bool MatchesAt(const char* at) const {
    if (rest_.size() > kWords * 8) {
      return EqualsIgnoringCase(std::string_view(at, rest_.size()), rest_);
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

std::size_t FindIgnoringCase(std::string_view haystack, std::string_view needle,
                             std::size_t from) {
  if (needle.empty() || from > haystack.size() ||
      needle.size() > haystack.size() - from) {
    return std::string_view::npos;
  }
  const char* base = haystack.data();
  const char* last_start = base + (haystack.size() - needle.size());
  char lower = FoldAscii(needle[0]);
  char upper =
      (lower >= 'a' && lower <= 'z') ? static_cast<char>(lower - 32) : lower;
  const FoldedRest rest(needle.substr(1));
  const char* p = base + from;
  while (p <= last_start) {
    std::size_t span = static_cast<std::size_t>(last_start - p) + 1;
    const char* hit =
        lower == upper ? static_cast<const char*>(std::memchr(p, lower, span))
                       : FindEitherByte(p, p + span, lower, upper);
    if (hit == nullptr) break;
    if (rest.MatchesAt(hit + 1)) return static_cast<std::size_t>(hit - base);
    p = hit + 1;
  }
  return std::string_view::npos;
}

TextBuffer::TextBuffer(platform::FileSystem& fs) : fs_(&fs) {}

bool TextBuffer::LoadFile(const std::string& path) {
  std::optional<std::string> bytes = fs_->ReadFile(path);
  SetText(bytes ? std::move(*bytes) : std::string());
  if (!bytes) return false;
  loaded_path_ = path;
  return true;
}

bool TextBuffer::SaveFile(const std::string& path) {
  return fs_->WriteFile(path, text_);
}

void TextBuffer::SetText(std::string text) {
  text_ = std::move(text);
  loaded_path_.clear();
  caret_ = 0;
  selection_start_ = 0;
  selection_end_ = 0;
  match_found_ = false;
}

void TextBuffer::SetCaretOffset(std::size_t offset) {
  caret_ = std::min(offset, text_.size());
}

std::size_t TextBuffer::FindFrom(std::size_t from) const {
  return FindIgnoringCase(text_, target_, from);
}

void TextBuffer::Select(std::size_t start, std::size_t end) {
  selection_start_ = start;
  selection_end_ = end;
  caret_ = end;
}

void TextBuffer::FindNext() { Find(false); }

void TextBuffer::Find(bool whole_text) {
  std::size_t hit = std::string_view::npos;
  if (whole_text) {
    // The first occurrence spelled exactly as the target, else the first
    // occurrence in any letter case.
    std::size_t exact = text_.find(target_);
    hit =
        (exact != std::string::npos && !target_.empty()) ? exact : FindFrom(0);
  } else {
    hit = FindFrom(caret_);
  }
  match_found_ = hit != std::string_view::npos;
  if (match_found_) Select(hit, hit + target_.size());
}

void TextBuffer::SetSelectionStart(std::size_t offset) {
  selection_start_ = std::min(offset, text_.size());
  selection_end_ = std::max(selection_end_, selection_start_);
}

void TextBuffer::SetSelectionEnd(std::size_t offset) {
  selection_end_ = std::min(offset, text_.size());
  selection_start_ = std::min(selection_start_, selection_end_);
}

std::string_view TextBuffer::SelectedText() const {
  return std::string_view(text_).substr(selection_start_,
                                        selection_end_ - selection_start_);
}

void TextBuffer::SetSelectedText(std::string_view text) {
  text_.replace(selection_start_, selection_end_ - selection_start_, text);
  Select(selection_start_, selection_start_ + text.size());
}

}  // namespace skeinly::scan
