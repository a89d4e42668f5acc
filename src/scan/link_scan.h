#ifndef SKEINLY_SCAN_LINK_SCAN_H_
#define SKEINLY_SCAN_LINK_SCAN_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "scan/html_references.h"
#include "scan/picture_list.h"
#include "scan/presence_check.h"
#include "scan/reference_set.h"

namespace skeinly::scan {

// The link half of the document scan: fed the document's link references
// (indexes into `references`) in text order, it lists each distinct
// reference text once, in order of first occurrence, with the kind of that
// occurrence; Judge then gives each its verdict. The text and the
// references must outlive the listing, not the judging.
class LinkLister {
 public:
  LinkLister(std::string_view text,
             const std::vector<HtmlReference>& references, PresenceCheck& check,
             PictureList& links);

  void Add(std::size_t index);
  // Lists a reference known to differ from every one added before (Flush
  // first when some were queued by Add).
  void AddNew(std::size_t index);
  // Lists what is still queued; call once after the last Add.
  void Flush();
  // Gives every listed link its verdict; after Flush.
  void Judge();

 private:
  void List(std::string_view reference, std::size_t index);

  std::string_view text_;
  const std::vector<HtmlReference>& references_;
  PresenceCheck& check_;
  PictureList& links_;
  ReferenceSet seen_;
  ReferenceQueue queue_;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_LINK_SCAN_H_
