#ifndef SKEINLY_TOOLS_DOCUMENT_ENCODING_H_
#define SKEINLY_TOOLS_DOCUMENT_ENCODING_H_

#include <QString>
#include <string>
#include <string_view>

namespace skeinly::tools {

// How a document's bytes are read as characters: UTF-8 when the whole
// document is valid UTF-8, else windows-1252, the usual encoding of older
// pages that declare none.
enum class DocumentEncoding { kUtf8, kWindows1252 };

DocumentEncoding DetectEncoding(std::string_view bytes);

// The characters `bytes` stand for in `encoding`. For windows-1252 the five
// bytes the code page leaves unassigned become the control characters of the
// same number, so that encoding the result again gives the same bytes.
QString DecodeDocumentText(std::string_view bytes, DocumentEncoding encoding);

// `text` as bytes of `encoding`; a character the encoding cannot hold is
// written as an HTML numeric character reference ("&#257;").
std::string EncodeDocumentText(const QString& text, DocumentEncoding encoding);

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_DOCUMENT_ENCODING_H_
