#include "tools/image_attributes.h"

#include <vector>

#include "scan/attribute_capture.h"
#include "scan/document_scan.h"
#include "scan/text_buffer.h"

namespace skeinly::tools {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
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
    if (EqualsIgnoringCase(text.substr(a.name_begin, a.name_end - a.name_begin),
                           name)) {
      return a;
    }
  }
  return std::nullopt;
}

// Sets attribute `name` of `text` to `value`, or appends ` NAME=value`.
std::string SetAttribute(std::string_view text, std::string_view name,
                         const std::string& value) {
  std::string out(text);
  if (const auto a = FindAttribute(text, name)) {
    if (!a->has_equals) {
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
  std::string added = std::string(name) + "=" + value;
  if (end > 0) added.insert(0, " ");
  out.insert(end, added);
  return out;
}

// Removes the first attribute `name` whose value is the placeholder "?".
void RemovePlaceholder(std::string& text, std::string_view name) {
  for (const Attribute& a : ParseAttributes(text)) {
    if (a.has_equals && !a.quoted && a.value_end - a.value_begin == 1 &&
        text[a.value_begin] == '?' &&
        EqualsIgnoringCase(std::string_view(text).substr(
                               a.name_begin, a.name_end - a.name_begin),
                           name)) {
      text.erase(a.name_begin, a.value_end - a.name_begin);
      return;
    }
  }
}

}  // namespace

QString AttributesCaption(std::optional<PictureSize> size) {
  const PictureSize s = size.value_or(PictureSize{});
  return QStringLiteral("  Image Attributes (%1x%2)")
      .arg(s.height)
      .arg(s.width);
}

std::string SnapAttributes(std::string_view text, PictureSize size) {
  const std::string with_height =
      SetAttribute(text, "HEIGHT", std::to_string(size.height));
  return SetAttribute(with_height, "WIDTH", std::to_string(size.width));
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
  const std::string_view target = scan::kImageTarget;
  std::size_t at = 0;
  while ((at = scan::FindIgnoringCase(document, target, at)) !=
         std::string_view::npos) {
    const std::size_t match_end = at + target.size();
    const std::string_view rest = document.substr(match_end);
    if (rest.size() > reference.size() && rest.starts_with(reference) &&
        rest[reference.size()] == '"') {
      break;
    }
    at = match_end;
  }
  if (at == std::string_view::npos) return std::nullopt;
  const auto range = scan::FindAttributeRange(document, at + target.size());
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
