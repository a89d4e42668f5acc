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
  // Every attribute of the tag but the reference's own (the first of each
  // name).
  std::vector<HtmlAttribute> others;
};

// The tag of `reference` (found by ReadHtml in `text`); nullopt for a
// reference that no attribute holds (one in a style element's text).
std::optional<ImageTag> ReadImageTag(std::string_view text,
                                     const HtmlReference& reference);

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
