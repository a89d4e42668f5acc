/*
 * Converts between raw bytes and QString in two ways. Document text goes through the scan
 * functions with UTF-8 as the step between, while paths use a reversible mapping in which
 * PathBytes undoes PathString.
 */
#include "tools/document_encoding.h"

#include "scan/utf8.h"

namespace skeinly::tools {

QString DecodeDocumentText(std::string_view bytes, DocumentEncoding encoding) {
  return QString::fromStdString(scan::Utf8FromBytes(bytes, encoding));
}

QString TextFromBytes(std::string_view bytes) {
  return QString::fromStdString(scan::Utf8FromBytes(bytes));
}

namespace {

// Start of the low surrogates. Valid UTF-8 never encodes a surrogate, so an escaped byte cannot be
// confused with a real character.
constexpr char16_t kEscapedByte = 0xDC00;

void AppendCodePoint(QString& out, char32_t c) {
  if (c < 0x10000) {
    out += QChar(static_cast<char16_t>(c));
  } else {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  }
}

}  // namespace

QString PathString(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = scan::Utf8SequenceLength(bytes, i);
    // Only one byte is consumed, so the next one is tried afresh as the start of a sequence. Byte
    // 0xE9 becomes 0xDCE9.
    if (length == 0) {
      out += QChar(static_cast<char16_t>(kEscapedByte +
                                         static_cast<unsigned char>(bytes[i])));
      ++i;
    } else {
      AppendCodePoint(out, scan::Utf8CodePoint(bytes, i, length));
      i += length;
    }
  }
  return out;
}

std::string PathBytes(const QString& path) {
  std::string out;
  out.reserve(static_cast<std::size_t>(path.size()));
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t unit = path[i].unicode();
    // Pairs must be tested before escaped bytes: U+10080 is held as D800 DC80, and its second half
    // alone would look like the escaped byte 0x80.
    if (QChar::isHighSurrogate(unit) && i + 1 < path.size() &&
        path[i + 1].isLowSurrogate()) {
      scan::AppendUtf8(out,
                       QChar::surrogateToUcs4(unit, path[i + 1].unicode()));
      ++i;
    } else if (unit >= kEscapedByte + 0x80 && unit <= kEscapedByte + 0xFF) {
      out += static_cast<char>(unit - kEscapedByte);
    } else if (QChar::isSurrogate(unit)) {
      scan::AppendUtf8(out, 0xFFFD);  // a lone surrogate names no byte
    } else {
      scan::AppendUtf8(out, unit);
    }
  }
  return out;
}

std::string EncodeDocumentText(const QString& text, DocumentEncoding encoding) {
  return scan::BytesFromUtf8(text.toStdString(), encoding);
}

}  // namespace skeinly::tools
