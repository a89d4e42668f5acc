#include "tools/image_attributes.h"

#include <vector>

#include "platform/ascii.h"
#include "scan/attribute_capture.h"
#include "scan/document_scan.h"
#include "scan/text_buffer.h"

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
  std::size_t equals = 0;  // offset of "=" when has_equals
  // The value without its quotes: [value_begin, value_end); empty when the
  // "=" is followed by nothing.
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
  bool quoted = false;
};

// Reads an attribute text the way a browser reads the inside of a tag: names
// run up to white space, "=", "/" or ">", values are quoted with " or ' or run
// up to white space. Nothing inside a quoted value is taken for a name.
std::vector<Attribute> ParseAttributes(std::string_view text) {
  std::vector<Attribute> out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (IsSpace(text[i]) || text[i] == '/' || text[i] == '>') {
      ++i;
      continue;
    }
    Attribute a;
    a.name_begin = i;
    // A name may start with "=" (a browser reads it so), never end there.
    ++i;
    while (i < n && !IsSpace(text[i]) && text[i] != '=' && text[i] != '/' &&
           text[i] != '>') {
      ++i;
    }
    a.name_end = i;
    std::size_t j = i;
    while (j < n && IsSpace(text[j])) ++j;
    if (j < n && text[j] == '=') {
      a.has_equals = true;
      a.equals = j;
      ++j;
      while (j < n && IsSpace(text[j])) ++j;
      if (j < n && (text[j] == '"' || text[j] == '\'')) {
        const char quote = text[j];
        a.quoted = true;
        a.value_begin = j + 1;
        const std::size_t close = text.find(quote, j + 1);
        a.value_end = close == std::string_view::npos ? n : close;
        i = close == std::string_view::npos ? n : close + 1;
      } else {
        a.value_begin = j;
        while (j < n && !IsSpace(text[j]) && text[j] != '>') ++j;
        a.value_end = j;
        i = j;
      }
    }
    out.push_back(a);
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

// The offset of the "<" of the first image tag of `document` whose reference
// is exactly `reference`; npos when there is none.
std::size_t FindImageTag(std::string_view document,
                         std::string_view reference) {
  const std::string_view target = scan::kImageTarget;
  std::size_t at = 0;
  while ((at = scan::FindIgnoringCase(document, target, at)) !=
         std::string_view::npos) {
    const std::size_t match_end = at + target.size();
    const std::string_view rest = document.substr(match_end);
    if (rest.size() > reference.size() && rest.starts_with(reference) &&
        rest[reference.size()] == '"') {
      return at;
    }
    at = match_end;
  }
  return std::string_view::npos;
}

}  // namespace

AttributeStyle ImageTagStyle(std::string_view document,
                             std::string_view reference) {
  const std::size_t at = FindImageTag(document, reference);
  if (at == std::string_view::npos) return {};
  AttributeStyle style;
  const std::string_view tag_name = document.substr(at + 1, 3);
  style.small_letters = platform::FoldedName(tag_name) == tag_name;
  style.quote = '"';  // as the reference's, unless other values say more
  const auto range =
      scan::FindAttributeRange(document, at + scan::kImageTarget.size());
  if (!range) return style;
  const std::string_view own =
      document.substr(range->begin, range->end - range->begin);
  bool any_value = false;
  for (const Attribute& a : ParseAttributes(own)) {
    const std::string_view name =
        own.substr(a.name_begin, a.name_end - a.name_begin);
    if (!a.has_equals || platform::EqualsIgnoringCase(name, "HEIGHT") ||
        platform::EqualsIgnoringCase(name, "WIDTH")) {
      continue;
    }
    if (a.quoted) {
      style.quote = own[a.value_begin - 1];
      return style;
    }
    any_value = true;
  }
  if (any_value) style.quote = '\0';
  return style;
}

QString AttributesCaption(std::optional<PictureSize> size) {
  const PictureSize s = size.value_or(PictureSize{});
  return QStringLiteral("  Image Attributes (%1x%2)")
      .arg(s.height)
      .arg(s.width);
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
  const std::size_t at = FindImageTag(document, reference);
  if (at == std::string_view::npos) return std::nullopt;
  const auto range =
      scan::FindAttributeRange(document, at + scan::kImageTarget.size());
  if (!range) return std::nullopt;

  const std::string attributes = TagAttributes(attribute_text);
  const bool closes_itself = range->end < range->tag_end;
  std::string middle;
  if (!attributes.empty()) middle = " " + attributes;
  if (closes_itself) middle += " ";

  TagEdit edit;
  edit.start = at;
  edit.end = range->tag_end + 1;
  edit.text.reserve(edit.end - edit.start + middle.size());
  edit.text.append(document.substr(at, range->begin - at));
  edit.text.append(middle);
  edit.text.append(document.substr(range->end, edit.end - range->end));
  return edit;
}

}  // namespace skeinly::tools
