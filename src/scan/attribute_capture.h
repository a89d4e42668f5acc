#ifndef SKEINLY_SCAN_ATTRIBUTE_CAPTURE_H_
#define SKEINLY_SCAN_ATTRIBUTE_CAPTURE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/html_references.h"
#include "scan/html_tokenizer.h"

namespace skeinly::scan {

// The parts of the start tag that holds a reference, as offsets into the
// document: the tag's own text is [tag_begin, tag_end), its name ends at
// name_end, the attribute holding the reference is [reference_begin,
// reference_end) and the attributes end at attributes_end (the "/" of a
// final "/>", else the ">"). The tag's "other attributes" are the bytes
// [name_end, reference_begin) and [reference_end, attributes_end).
struct ImageTag {
  std::size_t tag_begin = 0;
  std::size_t name_end = 0;
  std::size_t reference_begin = 0;
  std::size_t reference_end = 0;
  std::size_t attributes_end = 0;
  std::size_t tag_end = 0;
  bool self_closing = false;
  // The quote around the reference's own value ('"', '\'', '\0' for none).
  char reference_quote = '\0';
  // Every attribute of the tag but the reference's own (the first of each
  // name).
  std::vector<HtmlAttribute> others;
};

// The tag of `reference` (found by ReadHtml in `text`); nullopt for a
// reference that no attribute holds (one in a style element's text).
std::optional<ImageTag> ReadImageTag(std::string_view text,
                                     const HtmlReference& reference);
// The same into `tag`, false where the other gives nullopt (`tag` is then
// unspecified); `token` is the tokenizer's room. A caller that reads many
// tags passes the same two each time, so a tag costs no allocation once
// their room has grown to the largest.
bool ReadImageTag(std::string_view text, const HtmlReference& reference,
                  HtmlToken& token, ImageTag& tag);

// How a tag writes the attributes it holds, for one written into it.
struct AttributeStyle {
  bool small_letters = false;  // "height", for a tag written "<img"
  char quote = '\0';           // '"' or '\'' around the value; '\0' for none
};

// The style of `tag` (read by ReadImageTag from `text`): small letters when
// its name has no capital ("<img"); values quoted as the tag's other values
// (HEIGHT and WIDTH aside) are: with the quote of the first quoted one, bare
// when all are bare, and as the reference's own value when there is none.
AttributeStyle TagAttributeStyle(std::string_view text, const ImageTag& tag);

// The attribute text of a reference's tag: its other attributes (as
// ImageTag gives them), white space at both ends of each part removed and
// the two parts joined by one space, in the document's own order and
// spelling; `ALT="" ` put in front when the tag has no ALT attribute,
// " HEIGHT=?" and " WIDTH=?" appended when it has no HEIGHT or WIDTH
// attribute (names matched whole, ASCII letter case ignored). A reference
// outside any attribute gives `ALT="" HEIGHT=? WIDTH=?`.
std::string CaptureAttributes(std::string_view text,
                              const HtmlReference& reference);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_ATTRIBUTE_CAPTURE_H_
