/*
 * Puts each link and image of an existing scan result through one shared PresenceCheck and stores
 * only the verdicts that differ, so the return value tells whether anything changed.
 */
#include "scan/status_recheck.h"

#include <utility>

#include "scan/presence_check.h"

namespace skeinly::scan {
namespace {

// A difference in the note alone also counts as a change.
bool Update(PictureList& list, int i, PresenceCheck::Verdict verdict) {
  const PictureList::Entry& entry = list.EntryAt(i);
  if (entry.status == verdict.status &&
      entry.resolved_path == verdict.resolved_path &&
      entry.note == verdict.note) {
    return false;
  }
  list.SetStatus(i, verdict.status);
  list.SetResolvedPath(i, std::move(verdict.resolved_path));
  list.SetNote(i, verdict.note);
  return true;
}

}  // namespace

bool RecheckStatuses(ScanResult& result, std::string_view folder_path,
                     const std::vector<std::string>& file_entries,
                     platform::FileSystem& fs) {
  PresenceCheck check(folder_path, file_entries, result.document_path, fs);
  bool changed = false;
  for (int i = 0; i < result.links.ListCount(); ++i) {
    // The |= does not short-circuit: Update still runs for later entries once changed is true,
    // which `changed || Update(...)` would skip.
    changed |= Update(result.links, i, check.Link(result.links.List(i)));
  }
  for (int i = 0; i < result.images.ListCount(); ++i) {
    changed |= Update(result.images, i, check.Image(result.images.List(i)));
  }
  return changed;
}

}  // namespace skeinly::scan
