#ifndef SKEINLY_SCAN_TEXT_ENCODING_H_
#define SKEINLY_SCAN_TEXT_ENCODING_H_

#include <string>
#include <string_view>

namespace skeinly::scan {

// The one rule by which this system reads bytes as characters: UTF-8 when
// all of them are valid UTF-8, else windows-1252, the usual encoding of older
// pages and of file names written on their systems. A document is judged
// whole; a text that stands alone (a reference, a file name, a path, a
// setting) is judged by itself. No byte is ever dropped or shown as a
// replacement mark.
enum class DocumentEncoding { kUtf8, kWindows1252 };

DocumentEncoding DetectEncoding(std::string_view bytes);

// The characters `bytes` stand for in `encoding`, as UTF-8. For windows-1252
// the five bytes the code page leaves unassigned become the control
// characters of the same number, so that encoding the result again gives the
// same bytes. For UTF-8, a byte that is not part of a valid sequence is read
// as windows-1252.
std::string Utf8FromBytes(std::string_view bytes, DocumentEncoding encoding);

// A text that stands alone: Utf8FromBytes(bytes, DetectEncoding(bytes)).
std::string Utf8FromBytes(std::string_view bytes);

// The UTF-8 text `utf8` as bytes of `encoding`; a character windows-1252
// cannot hold is written as an HTML numeric character reference ("&#257;").
std::string BytesFromUtf8(std::string_view utf8, DocumentEncoding encoding);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_TEXT_ENCODING_H_
