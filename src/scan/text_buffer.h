#ifndef SKEINLY_SCAN_TEXT_BUFFER_H_
#define SKEINLY_SCAN_TEXT_BUFFER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace skeinly::scan {

// A document's text held in memory exactly as its bytes are on disk (no
// decoding, no line-end conversion), with a caret, a selection and search,
// so that rewriting one range changes nothing else of the file.
//
// Offsets are 0-based byte offsets into WholeText(). Finds ignore ASCII
// letter case (documents write both <a href=" and <A HREF=") and never copy
// the text. Copying the whole text to the clipboard is the caller's job,
// through the platform clipboard with WholeText().
class TextBuffer {
 public:
  // Files are read and written through `fs`, which must outlive the buffer.
  explicit TextBuffer(platform::FileSystem& fs = platform::RealFileSystem());

  // Replaces the text with the file's bytes and resets caret and selection.
  // When the file cannot be read the text becomes empty, LoadedPath() is
  // empty and false is returned.
  [[nodiscard]] bool LoadFile(const std::string& path);
  // Writes the whole text to `path` atomically; on failure the file on disk
  // is unchanged.
  [[nodiscard]] bool SaveFile(const std::string& path);
  // The path of the last successful LoadFile, empty otherwise.
  const std::string& LoadedPath() const { return loaded_path_; }

  // Replaces the text (as a load would, without a file); LoadedPath() is
  // cleared. An empty text keeps the memory of the old one for the next
  // LoadFile while it is no more than kKeptBytes, so a reader of many
  // documents reads them all into one buffer.
  void SetText(std::string text);
  static constexpr std::size_t kKeptBytes = std::size_t{1} << 20;
  std::string_view WholeText() const { return text_; }
  std::size_t TextLength() const { return text_.size(); }

  // Finds look for this text, ASCII letter case ignored. Setting it leaves
  // the caret where it is.
  void SetSearchTarget(std::string target) { target_ = std::move(target); }

  // Finds begin here; clamped to the text's length.
  void SetCaretOffset(std::size_t offset);
  std::size_t CaretOffset() const { return caret_; }

  // Searches forward from the caret. On a hit the match is selected, the
  // caret moves just past it and MatchFound() is true, so repeated calls
  // visit the occurrences once each in text order. On a miss MatchFound() is
  // false and caret and selection stay. An empty target never matches.
  void FindNext();
  // whole_text: the first occurrence in the whole text, preferring one whose
  // letter case matches the target exactly; otherwise as FindNext().
  void Find(bool whole_text);
  bool MatchFound() const { return match_found_; }

  // The selection [SelectionStart, SelectionEnd); both clamped to the text.
  void SetSelectionStart(std::size_t offset);
  void SetSelectionEnd(std::size_t offset);
  std::size_t SelectionStart() const { return selection_start_; }
  std::size_t SelectionEnd() const { return selection_end_; }
  std::string_view SelectedText() const;
  // Replaces the selected range by `text` (nothing else of the text changes);
  // afterwards the new text is selected and the caret stands just past it.
  void SetSelectedText(std::string_view text);

 private:
  // Offset of the first ASCII-case-insensitive occurrence of target_ at or
  // after `from`, or npos.
  std::size_t FindFrom(std::size_t from) const;
  void Select(std::size_t start, std::size_t end);

  platform::FileSystem* fs_;
  std::string text_;
  std::string loaded_path_;
  std::string target_;
  std::size_t caret_ = 0;
  std::size_t selection_start_ = 0;
  std::size_t selection_end_ = 0;
  bool match_found_ = false;
};

// The first occurrence of `needle` in `haystack` at or after `from`, ASCII
// letter case ignored; npos when there is none (or the needle is empty).
std::size_t FindIgnoringCase(std::string_view haystack, std::string_view needle,
                             std::size_t from = 0);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_TEXT_BUFFER_H_
