/*
 * Stores the entries of a reference list and recycles their strings between fillings. Clear moves
 * entries to `spare_` and AddItem takes them back from there, so a refilled list can reuse the
 * buffers. Readers and setters check the index through Valid, so a bad row does no harm.
 */
#include "scan/picture_list.h"

#include <utility>

namespace skeinly::scan {

const PictureList::Entry& PictureList::EntryAt(int i) const {
  // One empty entry shared by every bad index; being static, the returned reference stays valid.
  static const Entry kNone;
  return Valid(i) ? entries_[static_cast<std::size_t>(i)] : kNone;
}

int PictureList::RowOf(std::string_view text) const {
  for (int i = 0; i < ListCount(); ++i) {
    if (List(i) == text) return i;
  }
  return -1;
}

int PictureList::AddItem(std::string_view text) {
  if (spare_.empty()) {
    entries_.push_back(
        Entry{std::string(text), LinkStatus::NoURL, {}, StatusNote::kNone});
  } else {
    // A spare entry still carries its old values, so each field has to be set again below.
    Entry& entry = entries_.emplace_back(std::move(spare_.back()));
    spare_.pop_back();
    entry.text.assign(text);
    entry.status = LinkStatus::NoURL;
    entry.resolved_path.clear();
    entry.note = StatusNote::kNone;
    entry.kind = HtmlReferenceKind::kLink;
  }
  return ListCount() - 1;
}

void PictureList::SetStatus(int i, LinkStatus status) {
  if (Valid(i)) entries_[static_cast<std::size_t>(i)].status = status;
}

void PictureList::SetResolvedPath(int i, std::string path) {
  if (Valid(i)) {
    entries_[static_cast<std::size_t>(i)].resolved_path = std::move(path);
  }
}

void PictureList::SetKind(int i, HtmlReferenceKind kind) {
  if (Valid(i)) entries_[static_cast<std::size_t>(i)].kind = kind;
}

void PictureList::SetNote(int i, StatusNote note) {
  if (Valid(i)) entries_[static_cast<std::size_t>(i)].note = note;
}

void PictureList::Clear() {
  for (Entry& entry : entries_) {
    // With no spares yet, clearing 5000 entries keeps 4096 and lets the other 904 be destroyed.
    if (spare_.size() >= kKeptRoom) break;
    spare_.push_back(std::move(entry));
  }
  entries_.clear();
  list_index_ = -1;
}

void PictureList::SwapResolvedPath(int i, std::string& path) {
  if (Valid(i)) entries_[static_cast<std::size_t>(i)].resolved_path.swap(path);
}

void PictureList::SetListIndex(int i) { list_index_ = Valid(i) ? i : -1; }

}  // namespace skeinly::scan
