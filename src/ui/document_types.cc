/*
 * Holds the fixed table of captions and patterns behind the document type list and looks patterns
 * up in it.
 */
#include "ui/document_types.h"

#include <array>

namespace skeinly::ui {
namespace {

// FolderLists starts with the first entry's pattern, so reordering changes the files shown at
// start.
constexpr std::array<DocumentType, 3> kTypes = {{
    {"HTML Document (*.ht*)", "*.ht*"},
    {"Text Document (*.tx*)", "*.tx*"},
    {"All Files (*.*)", "*.*"},
}};

}  // namespace

std::span<const DocumentType> DocumentTypes() { return kTypes; }

std::optional<std::string_view> PatternForCaption(std::string_view text) {
  for (const DocumentType& type : kTypes) {
    if (type.caption == text) return type.pattern;
  }
  return std::nullopt;
}

}  // namespace skeinly::ui
