// Random documents through the whole scan against a small site in memory.
// Besides crashes, hangs and bad reads, it checks what every scan must keep:
// parallel image and attribute lists, unique entries that are texts of the
// document, verdicts that fit the reference, and at most one length query
// per distinct reference, plus one per index page a folder link tries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "scan/document_scan.h"
#include "scan/path_rules.h"
#include "scan/reference_resolver.h"
#include "support/fake_file_system.h"

namespace {

using skeinly::fuzzing::Check;

void CheckList(const skeinly::scan::PictureList& list, std::string_view text) {
  std::set<std::string> seen;
  for (const auto& entry : list.Entries()) {
    Check(seen.insert(entry.text).second);
    Check(text.find(entry.text) != std::string_view::npos);
  }
}

bool SameEntries(const skeinly::scan::PictureList& a,
                 const skeinly::scan::PictureList& b) {
  return std::equal(a.Entries().begin(), a.Entries().end(), b.Entries().begin(),
                    b.Entries().end(), [](const auto& x, const auto& y) {
                      return x.text == y.text && x.status == y.status &&
                             x.resolved_path == y.resolved_path &&
                             x.note == y.note && x.kind == y.kind;
                    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string html(reinterpret_cast<const char*>(data), size);
  skeinly::fakes::FakeFileSystem fs;
  fs.AddFile("/web/index.htm", html);
  fs.AddFile("/web/page.htm", "x");
  fs.AddFile("/web/empty.htm", "");
  fs.AddFile("/web/sub/Page.htm", "x");
  fs.AddFile("/web/images/a.gif", "GIF");
  fs.AddFile("/web/Images/b.gif", "GIF");
  fs.AddFile("/web/my page.htm", "x");
  fs.MakeUnlistable("/web/closed");
  fs.AddFile("/web/closed/c.gif", "GIF");
  const std::vector<std::string> entries = {"index.htm", "page.htm",
                                            "empty.htm"};
  skeinly::scan::TextBuffer editor1(fs);
  fs.ResetCounts();
  skeinly::scan::ScanResult result =
      skeinly::scan::ScanDocument("/web", entries, "index.htm", editor1, fs);

  Check(result.loaded);
  Check(editor1.WholeText() == html);  // the scan changes no text
  Check(result.alt_list.size() ==
        static_cast<std::size_t>(result.images.ListCount()));
  CheckList(result.links, html);
  CheckList(result.images, html);
  // Not a local file: another site, or a relative reference the page's
  // remote base sends there.
  for (const auto& entry : result.links.Entries()) {
    Check((entry.status == skeinly::scan::LinkStatus::NoURL) ==
          (!skeinly::scan::IsLocalReference(entry.text) ||
           entry.note == skeinly::scan::StatusNote::kRemoteBase));
  }
  for (const auto& entry : result.images.Entries()) {
    Check(entry.status != skeinly::scan::LinkStatus::NoURL);
  }
  // The site holds no case variants of the index page names, so a folder
  // link tries each of them at most once.
  int allowed = result.links.ListCount() + result.images.ListCount();
  for (const auto& entry : result.links.Entries()) {
    if (entry.note == skeinly::scan::StatusNote::kFolderIndexPage ||
        entry.note == skeinly::scan::StatusNote::kFolderWithoutIndexPage) {
      allowed += static_cast<int>(std::size(skeinly::scan::kIndexPageNames));
    }
  }
  Check(fs.TotalLengthQueries() <= allowed);

  // The scan that keeps only the first occurrences and lets go of the text
  // lists exactly the same.
  skeinly::scan::ScanParts parts;
  parts.occurrences = false;
  const skeinly::scan::ScanResult firsts = skeinly::scan::ScanDocumentText(
      "/web", entries, "/web/index.htm", html, fs, parts);
  Check(SameEntries(firsts.links, result.links));
  Check(SameEntries(firsts.images, result.images));
  Check(firsts.alt_list == result.alt_list);
  Check(firsts.has_background == result.has_background);
  return 0;
}
