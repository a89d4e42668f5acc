#ifndef SKEINLY_SCAN_PICTURE_LIST_H_
#define SKEINLY_SCAN_PICTURE_LIST_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scan/html_references.h"
#include "scan/link_status.h"

namespace skeinly::scan {

// The model behind a list of references with status balls (the link list and
// the image list). Entries keep the order in which they were added. Every
// accessor is safe for any index: one outside the list reads as an empty
// entry with status NoURL, and setters ignore it.
class PictureList {
 public:
  struct Entry {
    std::string text;  // the reference exactly as the document writes it
    LinkStatus status = LinkStatus::NoURL;
    // The local path the presence test looked at: the on-disk match when
    // Found, the joined path when NotFound, empty for a reference that is not
    // local.
    std::string resolved_path;
    // What the status alone does not tell (a folder link, a remote image).
    StatusNote note = StatusNote::kNone;
    // What the document uses it for (of its first occurrence).
    HtmlReferenceKind kind = HtmlReferenceKind::kLink;
  };

  int ListCount() const { return static_cast<int>(entries_.size()); }
  const std::string& List(int i) const { return EntryAt(i).text; }
  LinkStatus Status(int i) const { return EntryAt(i).status; }
  // The whole entry i. (Named EntryAt since a member function named Entry
  // would hide the Entry type from every user of the class.)
  const Entry& EntryAt(int i) const;
  // The first entry whose text is exactly `text`, -1 when there is none.
  int RowOf(std::string_view text) const;

  // Appends an entry with status NoURL; returns its index (ListCount() - 1).
  // The entry takes the room of one that Clear removed, when there is one.
  int AddItem(std::string_view text);
  void SetStatus(int i, LinkStatus status);
  void SetResolvedPath(int i, std::string path);
  // Gives entry i the resolved path `path` and `path` the entry's old one,
  // so a caller judging many entries reuses the room of their paths.
  void SwapResolvedPath(int i, std::string& path);
  void SetNote(int i, StatusNote note);
  void SetKind(int i, HtmlReferenceKind kind);
  // Removes every entry; nothing is selected afterwards. The room of up
  // to kKeptRoom of them stays for the entries added next.
  void Clear();
  static constexpr std::size_t kKeptRoom = 4096;
  // Makes room for `count` entries in all, so adding up to that many moves
  // none.
  void Reserve(std::size_t count) { entries_.reserve(count); }

  // The selected entry, -1 when none is. SetListIndex accepts -1 and any
  // valid index; other values select nothing.
  int ListIndex() const { return list_index_; }
  void SetListIndex(int i);

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  bool Valid(int i) const { return i >= 0 && i < ListCount(); }

  std::vector<Entry> entries_;
  std::vector<Entry> spare_;  // removed entries, kept for their room
  int list_index_ = -1;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_PICTURE_LIST_H_
