#ifndef SKEINLY_SCAN_ANCHOR_FINDER_H_
#define SKEINLY_SCAN_ANCHOR_FINDER_H_

#include <string>
#include <string_view>
#include <vector>

namespace skeinly::scan {

// The places a fragment ("page.htm#part") can lead to in a document, as
// ReadHtml finds them: the id of every element and the name of every a
// element, character references decoded, sorted and each once. Comments,
// raw-text elements and end tags hold none. Linear in the text's length.
std::vector<std::string> FindAnchors(std::string_view text);

// `anchors` sorted, each once.
std::vector<std::string> SortedAnchors(std::vector<std::string> anchors);

// The fragment of a reference as it is compared with the anchors: the text
// after the first "#" of the reference with its character references
// decoded (white space at both ends removed), up to a text fragment
// directive (":~:"), percent-escapes decoded. Empty when there is no "#" or
// nothing after it.
std::string ReferenceFragment(std::string_view reference);

// True when `fragment` needs no anchor: empty, or "top" in any letter case
// (browsers scroll to the top for it when no element bears that name).
bool FragmentNeedsNoAnchor(std::string_view fragment);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_ANCHOR_FINDER_H_
