#include "tools/image_attributes.h"

#include <vector>

#include "platform/ascii.h"
#include "scan/attribute_capture.h"
#include "scan/html_references.h"
#include "scan/html_tokenizer.h"

namespace skeinly::tools {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// One attribute of an attribute text, by offsets into the text.
struct Attribute {
  std::size_t name_begin = 0;
  std::size_t name_end = 0;
  bool has_equals = false;
  // The value without its quotes: [value_begin, value_end); empty when the
  // "=" is followed by nothing.
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
  bool quoted = false;
};

// Reads an attribute text as the tokenizer reads the inside of a tag.
std::vector<Attribute> ParseAttributes(std::string_view text) {
  std::vector<Attribute> out;
  for (const scan::HtmlAttribute& a : scan::ReadAttributes(text)) {
    Attribute& b = out.emplace_back();
    b.name_begin = a.begin;
    b.name_end = a.begin + a.name.size();
    b.has_equals = a.has_value;
    b.value_begin = a.value_begin;
    b.value_end = a.value_end;
    b.quoted = a.quote != '\0';
  }
  return out;
}

std::optional<Attribute> FindAttribute(std::string_view text,
                                       std::string_view name) {
  for (const Attribute& a : ParseAttributes(text)) {
    if (platform::EqualsIgnoringCase(
            text.substr(a.name_begin, a.name_end - a.name_begin), name)) {
      return a;
    }
  }
  return std::nullopt;
}

bool IsPlaceholder(std::string_view text, const Attribute& a) {
  return a.has_equals && !a.quoted && a.value_end - a.value_begin == 1 &&
         text[a.value_begin] == '?';
}

// `NAME=value` (upper-case `name`) written in `style`.
std::string StyledAttribute(std::string_view name, const std::string& value,
                            AttributeStyle style) {
  std::string out(name);
  if (style.small_letters) out = platform::FoldedName(out);
  out += '=';
  if (style.quote != '\0') out += style.quote;
  out += value;
  if (style.quote != '\0') out += style.quote;
  return out;
}

// Sets attribute `name` of `text` to `value`, or appends ` NAME=value`.
std::string SetAttribute(std::string_view text, std::string_view name,
                         const std::string& value, AttributeStyle style) {
  std::string out(text);
  if (const auto a = FindAttribute(text, name)) {
    if (IsPlaceholder(text, *a)) {
      out.replace(a->name_begin, a->value_end - a->name_begin,
                  StyledAttribute(name, value, style));
    } else if (!a->has_equals) {
      out.insert(a->name_end, "=" + value);
    } else {
      out.replace(a->value_begin, a->value_end - a->value_begin, value);
    }
    return out;
  }
  // Appended after the last character that is not white space, so a line
  // break the text ends with stays at its end.
  std::size_t end = out.size();
  while (end > 0 && IsSpace(out[end - 1])) --end;
  std::string added = StyledAttribute(name, value, style);
  if (end > 0) added.insert(0, " ");
  out.insert(end, added);
  return out;
}

// Removes the first attribute `name` whose value is the placeholder "?".
void RemovePlaceholder(std::string& text, std::string_view name) {
  for (const Attribute& a : ParseAttributes(text)) {
    if (IsPlaceholder(text, a) &&
        platform::EqualsIgnoringCase(
            std::string_view(text).substr(a.name_begin,
                                          a.name_end - a.name_begin),
            name)) {
      text.erase(a.name_begin, a.value_end - a.name_begin);
      return;
    }
  }
}

// The tag of the first image element (img src) of `document` whose
// reference is exactly `reference`; nullopt when there is none.
std::optional<scan::ImageTag> FindImageTag(std::string_view document,
                                           std::string_view reference) {
  scan::HtmlReadout readout;
  scan::ReadHtml(document, readout);
  for (const scan::HtmlReference& r : readout.references) {
    if (r.kind == scan::HtmlReferenceKind::kImage &&
        r.Text(document) == reference) {
      return scan::ReadImageTag(document, r);
    }
  }
  return std::nullopt;
}

}  // namespace

AttributeStyle ImageTagStyle(std::string_view document,
                             std::string_view reference) {
  const std::optional<scan::ImageTag> tag = FindImageTag(document, reference);
  if (!tag) return {};
  return scan::TagAttributeStyle(document, *tag);
}

QString AttributesCaption(std::optional<PictureSize> size) {
  const PictureSize s = size.value_or(PictureSize{});
  return QStringLiteral("  Image Attributes (%1 x %2)")
      .arg(s.width)
      .arg(s.height);
}

std::string SnapAttributes(std::string_view text, PictureSize size,
                           AttributeStyle style) {
  const std::string with_height =
      SetAttribute(text, "HEIGHT", std::to_string(size.height), style);
  return SetAttribute(with_height, "WIDTH", std::to_string(size.width), style);
}

std::string TagAttributes(std::string_view text) {
  std::string out(text);
  RemovePlaceholder(out, "HEIGHT");
  RemovePlaceholder(out, "WIDTH");
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const std::size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

std::optional<TagEdit> RewriteImageTag(std::string_view document,
                                       std::string_view reference,
                                       std::string_view attribute_text) {
  const std::optional<scan::ImageTag> tag = FindImageTag(document, reference);
  if (!tag) return std::nullopt;
  const std::string attributes = TagAttributes(attribute_text);
  const std::string_view name =
      document.substr(tag->tag_begin, tag->name_end - tag->tag_begin);
  const std::string_view source = document.substr(
      tag->reference_begin, tag->reference_end - tag->reference_begin);
  const std::string_view close =
      document.substr(tag->attributes_end, tag->tag_end - tag->attributes_end);
  const bool written_before =
      !platform::TrimAsciiSpace(
           document.substr(tag->name_end, tag->reference_begin - tag->name_end))
           .empty();

  TagEdit edit;
  edit.start = tag->tag_begin;
  edit.end = tag->tag_end;
  std::string& out = edit.text;
  if (written_before) {
    // The author writes attributes before the reference: the new ones go
    // there, the reference keeps its own place after them.
    out.append(name);
    if (!attributes.empty()) out.append(" ").append(attributes);
    out.append(" ").append(source);
  } else {
    out.append(
        document.substr(tag->tag_begin, tag->reference_end - tag->tag_begin));
    if (!attributes.empty()) out.append(" ").append(attributes);
  }
  if (tag->self_closing) out.append(" ");
  out.append(close);
  return edit;
}

}  // namespace skeinly::tools
