/*
 * Holds one document's bytes and lets a caller walk through them by search and replace. A find
 * starts at the caret and passes its hit to Select, which marks the match and moves the caret
 * behind it; SetSelectedText then rewrites that range and leaves the caret behind the new text, so
 * the next find skips the replacement. The selection keeps start <= end <= text size, which the
 * range arithmetic depends on.
 */
#include "scan/text_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/ascii.h"
#include "scan/folded_text.h"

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
    // The second search covers only the bytes before hit_a, so a hit there is the earlier of the
    // two. With `a` at offset 5, `b` is sought in offsets 0 to 4.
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

std::size_t FindIgnoringCase(std::string_view haystack, std::string_view needle,
                             std::size_t from) {
  // `from` is checked first so that the subtraction cannot wrap below zero.
  if (needle.empty() || from > haystack.size() ||
      needle.size() > haystack.size() - from) {
    return std::string_view::npos;
  }
  const char* base = haystack.data();
  // The last place where the whole needle still fits: 10 bytes of text and a needle of 3 give
  // offset 7.
  const char* last_start = base + (haystack.size() - needle.size());
  char lower = platform::FoldAscii(needle[0]);
  char upper = platform::UpperAscii(lower);
  const FoldedText rest(needle.substr(1));
  const char* p = base + from;
  while (p <= last_start) {
    std::size_t span = static_cast<std::size_t>(last_start - p) + 1;
    // A first byte that is not a letter folds to itself both ways, so a single memchr is enough.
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
  // Resetting first leaves LoadedPath() empty if the read fails.
  SetText(std::string());
  if (!fs_->ReadFileInto(path, text_)) return false;
  loaded_path_ = path;
  return true;
}

bool TextBuffer::SaveFile(const std::string& path) {
  return fs_->WriteFile(path, text_);
}

void TextBuffer::SetText(std::string text) {
  if (!text.empty() || text_.capacity() > kKeptBytes) {
    text_ = std::move(text);
  } else {
    text_.clear();
  }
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
    // An exact match wins even over an earlier one in other case: "Abc" in "abc Abc" gives 4, not
    // 0. The empty test is needed because std::string::find reports an empty target at 0.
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
  // A start set past the end pulls the end along: 2..5 with a start of 8 becomes the empty
  // selection 8..8. The caret does not move.
  selection_end_ = std::max(selection_end_, selection_start_);
}

void TextBuffer::SetSelectionEnd(std::size_t offset) {
  selection_end_ = std::min(offset, text_.size());
  // Likewise an end set before the start pulls the start back, so the length never wraps.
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
