/*
 * Lists the anchors ReadHtml() reports for a text, sorted and free of duplicates, and takes the
 * decoded fragment out of a reference.
 */
#include "scan/anchor_finder.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"
#include "scan/char_refs.h"
#include "scan/html_references.h"
#include "scan/path_rules.h"

namespace skeinly::scan {

std::vector<std::string> FindAnchors(std::string_view text) {
  HtmlReadout readout;
  ReadHtml(text, readout, /*want_anchors=*/true);
  return SortedAnchors(std::move(readout.anchors));
}

std::vector<std::string> SortedAnchors(std::vector<std::string> anchors) {
  std::sort(anchors.begin(), anchors.end());
  // std::unique drops only equal neighbours, so the sort has to come first.
  anchors.erase(std::unique(anchors.begin(), anchors.end()), anchors.end());
  return anchors;
}

std::string ReferenceFragment(std::string_view reference) {
  const std::string decoded =
      DecodeAttributeValue(platform::TrimAsciiSpace(reference));
  const std::string_view text = decoded;
  const std::size_t hash = text.find('#');
  if (hash == std::string_view::npos) return {};
  std::string_view fragment = text.substr(hash + 1);
  // A text fragment directive ("#part:~:text=...") names no element.
  fragment = fragment.substr(0, fragment.find(":~:"));
  // Percent-decoding comes after the split, so an encoded "#" stays part of the name:
  // "a.html#x%23y" gives "x#y".
  return PercentDecode(fragment);
}

bool FragmentNeedsNoAnchor(std::string_view fragment) {
  // Browsers scroll to the start of the page for both, even when no element has that name.
  return fragment.empty() || platform::EqualsIgnoringCase(fragment, "top");
}

}  // namespace skeinly::scan
