/*
 * Fills the link list from indexes into the document's references: Add passes texts through the
 * queue and AddNew goes round it, both ending in List, and Judge reaches only rows listed by then.
 */
#include "scan/link_scan.h"

#include <string>
#include <utility>

namespace skeinly::scan {

LinkLister::LinkLister(std::string_view text,
                       const std::vector<HtmlReference>& references,
                       PresenceCheck& check, PictureList& links)
    : text_(text),
      references_(references),
      check_(check),
      links_(links),
      queue_(seen_) {
  links_.Clear();
}

void LinkLister::Add(std::size_t index) {
  queue_.Push(references_[index].Text(text_), index,
              [this](std::string_view r, std::size_t i) { List(r, i); });
}

void LinkLister::AddNew(std::size_t index) {
  List(references_[index].Text(text_), index);
}

void LinkLister::Flush() {
  queue_.Flush([this](std::string_view r, std::size_t i) { List(r, i); });
}

void LinkLister::List(std::string_view reference, std::size_t index) {
  // AddItem leaves the kind at kLink, so the row it returns is used to store the real one.
  int row = links_.AddItem(reference);
  links_.SetKind(row, references_[index].kind);
}

void LinkLister::Judge() { JudgeEntries(check_, links_, /*images=*/false); }

}  // namespace skeinly::scan
