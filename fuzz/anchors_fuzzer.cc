// Random documents through the anchor finder and the fragment rules: besides
// crashes, hangs and bad reads, it checks that the anchors come sorted and
// once each, and that every anchor is a text the document holds (where no
// character reference or NUL can have changed it).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "scan/anchor_finder.h"

namespace {

using skeinly::fuzzing::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> anchors = skeinly::scan::FindAnchors(text);
  Check(std::is_sorted(anchors.begin(), anchors.end()));
  Check(std::adjacent_find(anchors.begin(), anchors.end()) == anchors.end());
  const bool decoded = text.find('&') != std::string_view::npos ||
                       text.find('\0') != std::string_view::npos;
  for (const std::string& anchor : anchors) {
    Check(decoded || text.find(anchor) != std::string_view::npos);
  }
  std::string fragment = skeinly::scan::ReferenceFragment(text);
  // A character reference's text is at most three times its name's length.
  Check(fragment.size() <= 3 * text.size());
  (void)skeinly::scan::FragmentNeedsNoAnchor(fragment);
  return 0;
}
