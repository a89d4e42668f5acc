/*
 * Re-reads the one start tag that holds a reference and turns its remaining attributes into text
 * or into a writing style. ReadImageTag tokenizes again from the reference's tag offset and fills
 * an ImageTag with offsets. TagAttributeStyle and CaptureAttributes then slice the document by
 * those offsets, so they need the same unchanged text the reference was found in.
 */
#include "scan/attribute_capture.h"

#include "platform/ascii.h"

namespace skeinly::scan {

namespace {

// Equals what CaptureAttributes builds for a tag with no attribute but the reference's own.
constexpr std::string_view kDefaultAttributes = "ALT=\"\" HEIGHT=? WIDTH=?";

}  // namespace

std::optional<ImageTag> ReadImageTag(std::string_view text,
                                     const HtmlReference& reference) {
  HtmlToken token;
  ImageTag tag;
  if (!ReadImageTag(text, reference, token, tag)) return std::nullopt;
  return tag;
}

bool ReadImageTag(std::string_view text, const HtmlReference& reference,
                  HtmlToken& token, ImageTag& tag) {
  if (reference.attribute_end <= reference.attribute_begin) return false;
  HtmlTokenizer tokenizer(text, reference.tag_begin);
  // A token that starts elsewhere means no start tag lies at the offset, so its offsets must not
  // be used.
  if (!tokenizer.Next(token) || token.type != HtmlToken::Type::kStartTag ||
      token.begin != reference.tag_begin) {
    return false;
  }
  tag.tag_begin = token.begin;
  // The 1 skips the "<": for "<img" at 10, name_end is 14.
  tag.name_end = token.begin + 1 + token.name.size();
  tag.reference_begin = reference.attribute_begin;
  tag.reference_end = reference.attribute_end;
  tag.attributes_end = token.attributes_end;
  tag.tag_end = token.end;
  tag.self_closing = token.self_closing;
  tag.reference_quote = '\0';
  // The caller may pass a tag still filled from an earlier call.
  tag.others.clear();
  for (const HtmlAttribute& a : token.attributes) {
    // Matched by offset, not name.
    if (a.begin != reference.attribute_begin) {
      tag.others.push_back(a);
    } else {
      tag.reference_quote = a.quote;
    }
  }
  return true;
}

AttributeStyle TagAttributeStyle(std::string_view text, const ImageTag& tag) {
  AttributeStyle style;
  const std::string_view tag_name =
      text.substr(tag.tag_begin + 1, tag.name_end - tag.tag_begin - 1);
  style.small_letters = platform::FoldedName(tag_name) == tag_name;
  style.quote = tag.reference_quote;
  bool any_value = false;
  for (const HtmlAttribute& a : tag.others) {
    if (!a.has_value || NameIs(a.name, "height") || NameIs(a.name, "width")) {
      continue;
    }
    if (a.quote != '\0') {
      style.quote = a.quote;
      return style;
    }
    any_value = true;
  }
  // Reached only when no counted value is quoted: <img src="a.gif" border=0> gives bare, despite
  // the quoted reference.
  if (any_value) style.quote = '\0';
  return style;
}

std::string CaptureAttributes(std::string_view text,
                              const HtmlReference& reference) {
  const std::optional<ImageTag> tag = ReadImageTag(text, reference);
  if (!tag) return std::string(kDefaultAttributes);
  const std::string_view before = platform::TrimAsciiSpace(
      text.substr(tag->name_end, tag->reference_begin - tag->name_end));
  const std::string_view after = platform::TrimAsciiSpace(text.substr(
      tag->reference_end, tag->attributes_end - tag->reference_end));
  bool alt = false;
  bool height = false;
  bool width = false;
  for (const HtmlAttribute& a : tag->others) {
    alt = alt || NameIs(a.name, "alt");
    height = height || NameIs(a.name, "height");
    width = width || NameIs(a.name, "width");
  }
  std::string attributes(before);
  if (!before.empty() && !after.empty()) attributes += ' ';
  attributes += after;
  std::string out;
  // 24 is the most that can be added: 7 for the ALT text with its space, 9 for HEIGHT, 8 for
  // WIDTH.
  out.reserve(attributes.size() + 24);
  // With no attributes the space is left out, since " HEIGHT=?" brings its own.
  if (!alt) out += attributes.empty() ? "ALT=\"\"" : "ALT=\"\" ";
  out += attributes;
  if (!height) out += " HEIGHT=?";
  if (!width) out += " WIDTH=?";
  return out;
}

}  // namespace skeinly::scan
