#ifndef SKEINLY_UI_DOCUMENT_TYPES_H_
#define SKEINLY_UI_DOCUMENT_TYPES_H_

#include <optional>
#include <span>
#include <string_view>

namespace skeinly::ui {

// One item of the document type list (Combo1) and the file pattern it sets.
struct DocumentType {
  std::string_view caption;
  std::string_view pattern;
};

// The document types in list order; the first is the one shown at start.
std::span<const DocumentType> DocumentTypes();

// The pattern of the type whose caption is exactly `text` (letter case
// included); nullopt when no caption matches, so a typed text that names no
// type changes nothing.
std::optional<std::string_view> PatternForCaption(std::string_view text);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_DOCUMENT_TYPES_H_
