#ifndef SKEINLY_UI_REFERENCE_CAVEATS_H_
#define SKEINLY_UI_REFERENCE_CAVEATS_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "scan/document_scan.h"

namespace skeinly::ui {

// What the site check finds wrong with a reference the presence test calls
// Found: the main window shows it with a ball of its own. The entry's
// status stays Found for every rule that reads it.
enum class Caveat {
  kNone,
  // Found only by ignoring letter case (or through "\"): a web server,
  // which matches names exactly, will not find it.
  kWorksOnlyHere,
  // "page.htm#part" where the page has no element named "part".
  kMissingAnchor,
};

struct ReferenceCaveat {
  Caveat caveat = Caveat::kNone;
  // The names on disk from the first one the reference spells otherwise
  // ("Photo.JPG", "sub/page.htm"; kWorksOnlyHere) or the fragment
  // (kMissingAnchor).
  std::string detail;
  // For kWorksOnlyHere: the reference is written with "\".
  bool backslash = false;
  // For kWorksOnlyHere: the reference as every web server finds it
  // ("img/Photo.JPG#top"), as the site check advises writing it.
  std::string spelling;

  friend bool operator==(const ReferenceCaveat&,
                         const ReferenceCaveat&) = default;
};

// The caveats of a scan's entries, one per entry and in the same order, for
// a scan of the document in `folder` whose text is `document_text`. A
// linked document is read (through `fs`) once for its anchors, and only
// when a link names a fragment of it.
struct ScanCaveats {
  std::vector<ReferenceCaveat> links;
  std::vector<ReferenceCaveat> images;
};
ScanCaveats JudgeCaveats(const scan::ScanResult& scan, std::string_view folder,
                         std::string_view document_text,
                         platform::FileSystem& fs);

// The caveat in words, as the tool tip and screen readers give it: "works
// only here: a web server will not find it; the file is Photo.JPG", "the
// page has no anchor history"; empty for kNone.
std::string CaveatWords(const ReferenceCaveat& caveat);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_REFERENCE_CAVEATS_H_
