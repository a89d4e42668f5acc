#ifndef SKEINLY_SCAN_ANCHOR_FINDER_H_
#define SKEINLY_SCAN_ANCHOR_FINDER_H_

#include <string>
#include <string_view>
#include <vector>

namespace skeinly::scan {

// The places a fragment ("page.htm#part") can lead to in a document: the
// values of every ID and NAME attribute of its tags (names matched whole,
// ASCII letter case ignored; values quoted with " or ', or bare up to a
// space or ">"), as the document writes them, sorted and each once.
// Comments and the contents of SCRIPT and STYLE elements hold no tags. Reads
// the text once: linear in its length, whatever it holds.
std::vector<std::string> FindAnchors(std::string_view text);

// The fragment of a reference as it is compared with the anchors: the text
// after the first "#" (white space at both ends of the reference removed),
// percent-escapes decoded. Empty when there is no "#" or nothing after it.
std::string ReferenceFragment(std::string_view reference);

// True when `fragment` needs no anchor: empty, or "top" in any letter case
// (browsers scroll to the top for it when no element bears that name).
bool FragmentNeedsNoAnchor(std::string_view fragment);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_ANCHOR_FINDER_H_
