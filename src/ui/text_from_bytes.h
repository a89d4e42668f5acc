#ifndef SKEINLY_UI_TEXT_FROM_BYTES_H_
#define SKEINLY_UI_TEXT_FROM_BYTES_H_

#include <QString>
#include <string>
#include <string_view>

namespace skeinly::ui {

// Text of a document or a file name for display: read as UTF-8 when it is
// valid UTF-8, else as Latin-1 (older pages), so every byte shows as a
// character of its own and nothing is dropped.
QString TextFromBytes(std::string_view bytes);

// The bytes of a text the user typed, as UTF-8.
std::string BytesFromText(const QString& text);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_TEXT_FROM_BYTES_H_
