#ifndef SKEINLY_SCAN_LINK_SCAN_H_
#define SKEINLY_SCAN_LINK_SCAN_H_

#include <cstddef>
#include <string_view>

#include "scan/picture_list.h"
#include "scan/presence_check.h"
#include "scan/reference_set.h"
#include "scan/reference_walk.h"

namespace skeinly::scan {

// The link half of the document scan: fed the end of every link target of
// the text in text order, it lists each distinct reference once, in order
// of first occurrence, with its verdict. A target without a closing quote
// after it gives no entry. The text must outlive the lister.
class LinkLister {
 public:
  LinkLister(std::string_view text, PresenceCheck& check, PictureList& links);

  void Add(std::size_t match_end);
  // Lists what is still queued; call once after the last Add.
  void Flush();

 private:
  void List(std::string_view reference);

  PresenceCheck& check_;
  PictureList& links_;
  ReferenceWalk walk_;
  ReferenceSet seen_;
  ReferenceQueue queue_;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_LINK_SCAN_H_
