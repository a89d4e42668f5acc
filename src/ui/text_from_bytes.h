#ifndef SKEINLY_UI_TEXT_FROM_BYTES_H_
#define SKEINLY_UI_TEXT_FROM_BYTES_H_

#include <string>

#include <QString>

#include "tools/document_encoding.h"

namespace skeinly::ui {

// Shown text of a file name, a path or a reference: tools::TextFromBytes,
// the one rule by which bytes become characters.
using tools::TextFromBytes;

// A reference as a window title: its own characters, white space at both
// ends removed, "\" read as the folder separator.
QString ReferenceTitle(const std::string& reference);

// The bytes of a text the user typed, as UTF-8.
std::string BytesFromText(const QString& text);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_TEXT_FROM_BYTES_H_
