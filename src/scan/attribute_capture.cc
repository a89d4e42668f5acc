#include "scan/attribute_capture.h"

#include <algorithm>

#include "platform/ascii.h"
#include "scan/document_scan.h"
#include "scan/text_buffer.h"

namespace skeinly::scan {

namespace {

constexpr std::string_view kDefaultAttributes = "ALT=\"\" HEIGHT=? WIDTH=?";

std::size_t SkipSpaces(std::string_view text, std::size_t i) {
  while (i < text.size() && platform::IsAsciiSpace(text[i])) ++i;
  return i;
}

// Past an attribute value starting at `i` (just after "=" and any spaces):
// a quoted value to its closing quote, else up to the next space or ">".
// npos when a quoted value never closes.
std::size_t SkipValue(std::string_view text, std::size_t i) {
  if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
    std::size_t close = text.find(text[i], i + 1);
    return close == std::string_view::npos ? close : close + 1;
  }
  while (i < text.size() && !platform::IsAsciiSpace(text[i]) && text[i] != '>')
    ++i;
  return i;
}

struct NamesSeen {
  bool alt = false;
  bool height = false;
  bool width = false;
};

// The attribute names of an attribute text (which holds no tag end).
NamesSeen ScanNames(std::string_view attributes) {
  NamesSeen seen;
  std::size_t i = 0;
  while (i < attributes.size()) {
    char c = attributes[i];
    if (platform::IsAsciiSpace(c) || c == '/') {
      ++i;
    } else if (c == '=') {
      i = SkipValue(attributes, SkipSpaces(attributes, i + 1));
      if (i == std::string_view::npos) break;
    } else {
      std::size_t start = i;
      while (i < attributes.size() && !platform::IsAsciiSpace(attributes[i]) &&
             attributes[i] != '=' && attributes[i] != '/') {
        ++i;
      }
      std::string_view name = attributes.substr(start, i - start);
      seen.alt = seen.alt || platform::EqualsIgnoringCase(name, "alt");
      seen.height = seen.height || platform::EqualsIgnoringCase(name, "height");
      seen.width = seen.width || platform::EqualsIgnoringCase(name, "width");
    }
  }
  return seen;
}

}  // namespace

std::optional<std::size_t> FindTagEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size()) {
    char c = text[i];
    if (c == '>') return i;
    if (c == '=') {
      std::size_t value = SkipSpaces(text, i + 1);
      if (value < text.size() && (text[value] == '"' || text[value] == '\'')) {
        i = SkipValue(text, value);
        if (i == std::string_view::npos) return std::nullopt;
        continue;
      }
      i = value;
      continue;
    }
    ++i;
  }
  return std::nullopt;
}

std::optional<AttributeRange> FindAttributeRange(std::string_view text,
                                                 std::size_t match_end) {
  if (match_end > text.size()) return std::nullopt;
  std::size_t quote = text.find('"', match_end);
  if (quote == std::string_view::npos) return std::nullopt;
  // A tag whose end would lie past the start of the next image tag was
  // never closed: rewriting that span would swallow the next tag. Bounding
  // the search there also keeps a scan of many unclosed tags linear.
  std::size_t next_tag = FindIgnoringCase(text, kImageTarget, quote + 1);
  std::optional<std::size_t> tag_end =
      FindTagEnd(text.substr(0, std::min(next_tag, text.size())), quote + 1);
  if (!tag_end) return std::nullopt;
  AttributeRange range;
  range.begin = quote + 1;
  range.end = *tag_end;
  range.tag_end = *tag_end;
  std::size_t last = range.end;
  while (last > range.begin && platform::IsAsciiSpace(text[last - 1])) --last;
  if (last > range.begin && text[last - 1] == '/') range.end = last - 1;
  return range;
}

std::string CaptureAttributes(std::string_view text, std::size_t match_end) {
  std::optional<AttributeRange> range = FindAttributeRange(text, match_end);
  if (!range) return std::string(kDefaultAttributes);
  std::string_view attributes =
      text.substr(range->begin, range->end - range->begin);
  attributes = platform::TrimAsciiSpace(attributes);
  NamesSeen seen = ScanNames(attributes);
  std::string out;
  out.reserve(attributes.size() + 24);
  if (!seen.alt) out += attributes.empty() ? "ALT=\"\"" : "ALT=\"\" ";
  out += attributes;
  if (!seen.height) out += " HEIGHT=?";
  if (!seen.width) out += " WIDTH=?";
  return out;
}

}  // namespace skeinly::scan
