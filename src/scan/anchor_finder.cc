/*
 * Collects the places in an HTML text that a fragment can lead to, and prepares the fragment of a
 * reference for comparison with them. FindAnchors hops from one "<" to the next, skips comments,
 * and hands each opening tag to ReadTag, which gathers the values and returns where to go on.
 * Offsets only move forward, which keeps the work linear. Anchors stay as written, while
 * ReferenceFragment decodes percent-escapes.
 */
#include "scan/anchor_finder.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii.h"
#include "scan/path_rules.h"
#include "scan/text_buffer.h"

namespace skeinly::scan {

namespace {

// Quotes count as name characters. ReadTag skips or returns on exactly the characters refused
// here, so a name it starts has at least one character and its loop always advances.
bool IsNameChar(char c) {
  return !platform::IsAsciiSpace(c) && c != '=' && c != '>' && c != '/' &&
         c != '<';
}

// Reads the attributes of the tag whose name ends at `i`, adding ID and NAME
// values to `anchors`; returns the offset just past the tag's ">" (or the
// text's end).
std::size_t ReadTag(std::string_view text, std::size_t i,
                    std::vector<std::string>& anchors) {
  const std::size_t n = text.size();
  while (i < n) {
    char c = text[i];
    if (c == '>') return i + 1;
    if (platform::IsAsciiSpace(c) || c == '/' || c == '<' || c == '=') {
      ++i;
      continue;
    }
    std::size_t name_start = i;
    while (i < n && IsNameChar(text[i])) ++i;
    std::string_view name = text.substr(name_start, i - name_start);
    std::size_t j = i;
    while (j < n && platform::IsAsciiSpace(text[j])) ++j;
    // Here i still stands at the name's end, so the loop goes on with whatever follows, be it
    // another name or the ">".
    if (j >= n || text[j] != '=') continue;  // an attribute without a value
    j++;
    while (j < n && platform::IsAsciiSpace(text[j])) ++j;
    std::string_view value;
    if (j < n && (text[j] == '"' || text[j] == '\'')) {
      std::size_t close = text.find(text[j], j + 1);
      // Returning the text's end also ends the scan in FindAnchors, so an unclosed quote is
      // searched for only once.
      if (close == std::string_view::npos) return n;  // never closed
      value = text.substr(j + 1, close - j - 1);
      i = close + 1;
    } else {
      std::size_t start = j;
      while (j < n && !platform::IsAsciiSpace(text[j]) && text[j] != '>') ++j;
      value = text.substr(start, j - start);
      // A bare value stops before ">", leaving it for the loop's top to end the tag: in <A NAME=x>
      // the value is "x".
      i = j;
    }
    if (platform::EqualsIgnoringCase(name, "id") ||
        platform::EqualsIgnoringCase(name, "name")) {
      anchors.emplace_back(value);
    }
  }
  return n;
}

// Past the end of an element whose contents are not markup (SCRIPT, STYLE):
// the next "</name" in any letter case, or the text's end.
std::size_t SkipRawText(std::string_view text, std::size_t from,
                        std::string_view closing) {
  std::size_t end = FindIgnoringCase(text, closing, from);
  return end == std::string_view::npos ? text.size() : end;
}

}  // namespace

std::vector<std::string> FindAnchors(std::string_view text) {
  std::vector<std::string> anchors;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const void* hit = std::memchr(text.data() + i, '<', n - i);
    if (hit == nullptr) break;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    if (text.substr(i, 4) == "<!--") {
      std::size_t end = text.find("-->", i + 4);
      i = end == std::string_view::npos ? n : end + 3;
      continue;
    }
    // Passes over closing tags, declarations such as "<!DOCTYPE" and a bare "<" in running text,
    // since only a letter opens a tag here.
    if (i + 1 >= n || !platform::IsAsciiLetter(text[i + 1])) {
      ++i;
      continue;
    }
    std::size_t name_end = i + 1;
    while (name_end < n && IsNameChar(text[name_end])) ++name_end;
    std::string_view tag = text.substr(i + 1, name_end - i - 1);
    i = ReadTag(text, name_end, anchors);
    if (platform::EqualsIgnoringCase(tag, "script")) {
      // Lands on the closing tag's "<", which the main loop then steps over like any other closing
      // tag.
      i = SkipRawText(text, i, "</script");
    } else if (platform::EqualsIgnoringCase(tag, "style")) {
      i = SkipRawText(text, i, "</style");
    }
  }
  // unique removes only neighbouring duplicates, so the sort must come first.
  std::sort(anchors.begin(), anchors.end());
  anchors.erase(std::unique(anchors.begin(), anchors.end()), anchors.end());
  return anchors;
}

std::string ReferenceFragment(std::string_view reference) {
  std::string_view text = platform::TrimAsciiSpace(reference);
  std::size_t hash = text.find('#');
  if (hash == std::string_view::npos) return {};
  return PercentDecode(text.substr(hash + 1));
}

bool FragmentNeedsNoAnchor(std::string_view fragment) {
  return fragment.empty() || platform::EqualsIgnoringCase(fragment, "top");
}

}  // namespace skeinly::scan
