/*
 * Feeds link targets through a walk and a queue into the caller's list, which the constructor
 * empties. Add may leave references waiting in the queue, and Flush sends those to the same List,
 * which adds the entry and then fills in its verdict.
 */
#include "scan/link_scan.h"

#include <string>
#include <utility>

namespace skeinly::scan {

LinkLister::LinkLister(std::string_view text, PresenceCheck& check,
                       PictureList& links)
    : check_(check), links_(links), walk_(text), queue_(seen_) {
  links_.Clear();
}

void LinkLister::Add(std::size_t match_end) {
  if (std::optional<std::string_view> reference =
          walk_.ReferenceAt(match_end)) {
    // The callback drops the offset, as a link entry keeps no attribute text.
    queue_.Push(*reference, match_end,
                [this](std::string_view r, std::size_t) { List(r); });
  }
}

void LinkLister::Flush() {
  queue_.Flush([this](std::string_view r, std::size_t) { List(r); });
}

void LinkLister::List(std::string_view reference) {
  int index = links_.AddItem(std::string(reference));
  PresenceCheck::Verdict verdict = check_.Link(reference);
  links_.SetStatus(index, verdict.status);
  links_.SetResolvedPath(index, std::move(verdict.resolved_path));
  links_.SetNote(index, verdict.note);
}

}  // namespace skeinly::scan
