#ifndef SKEINLY_TOOLS_IMAGE_ATTRIBUTES_H_
#define SKEINLY_TOOLS_IMAGE_ATTRIBUTES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "scan/attribute_capture.h"
#include "tools/picture_size.h"

namespace skeinly::tools {

// The attribute panel's caption for a picture of `size`:
// "  Image Attributes (120 x 40)", width first as every other place gives a
// picture's size; "(0 x 0)" when the size is not known.
QString AttributesCaption(std::optional<PictureSize> size);

// How a snap writes the attributes it adds, so they look like the tag's own.
using AttributeStyle = scan::AttributeStyle;

// The style (scan::TagAttributeStyle) of the first image tag of `document`
// that names `reference` (as RewriteImageTag finds it); the default style
// (capitals, bare) when no such tag stands in the document.
AttributeStyle ImageTagStyle(std::string_view document,
                             std::string_view reference);

// Sets the HEIGHT and WIDTH attributes of an attribute text to `size` and
// keeps everything else of it. An attribute the tag writes itself (also with
// no value) gets the number in place of its value, inside the value's quotes
// when it had any; one that is missing or stands as the placeholder
// ("HEIGHT=?") is written in `style`, a missing one appended (" HEIGHT=h",
// then " WIDTH=w"). Names are matched as whole attribute names, letter case
// ignored, never inside a quoted value.
std::string SnapAttributes(std::string_view text, PictureSize size,
                           AttributeStyle style = {});

// The attribute text as it goes into the tag: the first HEIGHT and the first
// WIDTH attribute whose value is the placeholder "?" removed (the spaces
// around them stay), then the spaces at both ends removed; line breaks stay.
std::string TagAttributes(std::string_view text);

// One range of a document to replace.
struct TagEdit {
  std::size_t start = 0;  // the tag's "<"
  std::size_t end = 0;    // just past the tag's ">"
  std::string text;       // the new tag
};

// The rewrite of the first img tag of `document` whose src is exactly
// `reference` (as the document writes it), in whatever form the tag is
// written: the tag keeps its name and its src attribute as written, and
// TagAttributes(attribute_text) takes the place of its other attributes:
// after the src attribute, or before it when the tag writes attributes
// before it; a tag that closed itself ("/>") still does. `attribute_text`
// must already be in the document's encoding. nullopt when no such tag
// stands in the document.
std::optional<TagEdit> RewriteImageTag(std::string_view document,
                                       std::string_view reference,
                                       std::string_view attribute_text);

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_IMAGE_ATTRIBUTES_H_
