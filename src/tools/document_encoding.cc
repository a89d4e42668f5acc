#include "tools/document_encoding.h"

#include <QList>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace skeinly::tools {

namespace {

// Characters of windows-1252 bytes 0x80..0x9F; the unassigned bytes map to
// the control character of the same number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::optional<unsigned char> Windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace

DocumentEncoding DetectEncoding(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Documents are mostly ASCII: skip it eight bytes at a time.
    while (n - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i == n) break;
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    char32_t min;
    char32_t code;
    if ((c & 0xE0) == 0xC0) {
      length = 2, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, min = 0x10000, code = c & 0x07;
    } else {
      return DocumentEncoding::kWindows1252;
    }
    if (n - i < length) return DocumentEncoding::kWindows1252;
    for (std::size_t k = 1; k < length; ++k) {
      if (!IsContinuation(p[i + k])) return DocumentEncoding::kWindows1252;
      code = (code << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return DocumentEncoding::kWindows1252;
    }
    i += length;
  }
  return DocumentEncoding::kUtf8;
}

QString DecodeDocumentText(std::string_view bytes, DocumentEncoding encoding) {
  if (encoding == DocumentEncoding::kUtf8) {
    return QString::fromUtf8(bytes.data(),
                             static_cast<qsizetype>(bytes.size()));
  }
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    out += (c >= 0x80 && c < 0xA0)
               ? QChar(static_cast<char16_t>(kHighControls[c - 0x80]))
               : QChar(c);
  }
  return out;
}

std::string EncodeDocumentText(const QString& text, DocumentEncoding encoding) {
  if (encoding == DocumentEncoding::kUtf8) return text.toStdString();
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (const char32_t c : text.toUcs4()) {
    if (const auto byte = Windows1252Byte(c)) {
      out += static_cast<char>(*byte);
    } else {
      out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
    }
  }
  return out;
}

}  // namespace skeinly::tools
