#include "tools/document_encoding.h"

namespace skeinly::tools {

QString DecodeDocumentText(std::string_view bytes, DocumentEncoding encoding) {
  return QString::fromStdString(scan::Utf8FromBytes(bytes, encoding));
}

QString TextFromBytes(std::string_view bytes) {
  return QString::fromStdString(scan::Utf8FromBytes(bytes));
}

std::string EncodeDocumentText(const QString& text, DocumentEncoding encoding) {
  return scan::BytesFromUtf8(text.toStdString(), encoding);
}

}  // namespace skeinly::tools
