#ifndef SKEINLY_SCAN_ATTRIBUTE_CAPTURE_H_
#define SKEINLY_SCAN_ATTRIBUTE_CAPTURE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skeinly::scan {

// The end of a tag: the offset of the first ">" at or after `from` that is
// not inside a quoted attribute value ("..." or '...' following "="). `from`
// must lie between attributes, e.g. just past a value's closing quote.
// nullopt when the text ends first.
std::optional<std::size_t> FindTagEnd(std::string_view text, std::size_t from);

// Where an image tag's own attributes stand, for the tag whose target (e.g.
// <IMG SRC=") ends at `match_end`: [begin, end) runs from just past the
// reference's closing quote to the tag's end, without a self-closing tag's
// final "/"; tag_end is the offset of the ">". Replacing [begin, end) changes
// the attributes and nothing else of the document. nullopt when the
// reference has no closing quote or the tag has no end before the next image
// tag (<IMG SRC=", any letter case) begins.
struct AttributeRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t tag_end = 0;
};
std::optional<AttributeRange> FindAttributeRange(std::string_view text,
                                                 std::size_t match_end);

// The attribute text of the tag whose target ends at `match_end`: the tag's
// attributes after the reference, white space at both ends removed, in the
// document's own order and spelling; `ALT="" ` put in front when the tag has
// no ALT attribute, " HEIGHT=?" and " WIDTH=?" appended when it has no HEIGHT
// or WIDTH attribute (names matched whole, ASCII letter case ignored, outside
// quoted values). A tag without an end (as FindAttributeRange finds it)
// gives `ALT="" HEIGHT=? WIDTH=?`.
// Reads the text only.
std::string CaptureAttributes(std::string_view text, std::size_t match_end);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_ATTRIBUTE_CAPTURE_H_
