#ifndef SKEINLY_TOOLS_DOCUMENT_ENCODING_H_
#define SKEINLY_TOOLS_DOCUMENT_ENCODING_H_

#include <string>
#include <string_view>

#include <QString>

#include "scan/text_encoding.h"

namespace skeinly::tools {

// The scan's rule for reading bytes as characters (scan/text_encoding.h),
// with the text held as Qt holds it.
using scan::DetectEncoding;
using scan::DocumentEncoding;

// The characters `bytes` stand for in `encoding` (scan::Utf8FromBytes).
QString DecodeDocumentText(std::string_view bytes, DocumentEncoding encoding);

// A text that stands alone (a reference, a file name, a path, a setting),
// read by its own encoding: DecodeDocumentText(bytes, DetectEncoding(bytes)).
QString TextFromBytes(std::string_view bytes);

// A path's bytes held in a QString for Qt's own interfaces, so that
// PathBytes gives the very same bytes back: valid UTF-8 is read as such and
// every other byte b becomes the lone surrogate U+DC00 + b. A name written
// on an older system (windows-1252 "\xE9t\xE9.gif") stays openable, where
// QFile::decodeName would turn it into replacement marks. For handing paths
// on, never for showing them (TextFromBytes).
QString PathString(std::string_view bytes);

// The bytes of a path made by PathString (or of any other text, as UTF-8).
std::string PathBytes(const QString& path);

// `text` as bytes of `encoding`; a character the encoding cannot hold is
// written as an HTML numeric character reference ("&#257;").
std::string EncodeDocumentText(const QString& text, DocumentEncoding encoding);

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_DOCUMENT_ENCODING_H_
