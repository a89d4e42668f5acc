#include "scan/link_scan.h"

#include <string_view>

#include "scan/document_scan.h"
#include "scan/reference_set.h"
#include "scan/reference_walk.h"

namespace skeinly::scan {

void ScanLinks(TextBuffer& editor1, PresenceCheck& check, PictureList& links) {
  links.Clear();
  std::string_view text = editor1.WholeText();
  ReferenceWalk walk(text);
  ReferenceSet seen;
  ReferenceQueue queue(seen);
  auto add = [&](std::string_view reference, std::size_t) {
    int index = links.AddItem(std::string(reference));
    PresenceCheck::Verdict verdict = check.Link(reference);
    links.SetStatus(index, verdict.status);
    links.SetResolvedPath(index, std::move(verdict.resolved_path));
  };
  editor1.SetSearchTarget(std::string(kLinkTarget));
  editor1.SetCaretOffset(0);
  for (editor1.FindNext(); editor1.MatchFound(); editor1.FindNext()) {
    std::size_t match_end = editor1.SelectionEnd();
    if (std::optional<std::string_view> reference =
            walk.ReferenceAt(match_end)) {
      queue.Push(*reference, match_end, add);
    }
  }
  queue.Flush(add);
}

}  // namespace skeinly::scan
