#ifndef SKEINLY_SCAN_IMAGE_SCAN_H_
#define SKEINLY_SCAN_IMAGE_SCAN_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scan/picture_list.h"
#include "scan/presence_check.h"
#include "scan/reference_set.h"
#include "scan/reference_walk.h"

namespace skeinly::scan {

// The image half of the document scan: the page's background (if any) as
// entry 0, then, fed the end of every image target of the text in text
// order, each distinct reference once, in order of first occurrence, with
// its verdict and, at the same index of `alt_list`, its attribute text. The
// text must outlive the lister.
class ImageLister {
 public:
  ImageLister(std::string_view text, PresenceCheck& check, PictureList& images,
              std::vector<std::string>& alt_list);

  // The end of the page's first background target; before any Add. True
  // when it names a reference, which is then entry 0.
  bool AddBackground(std::size_t match_end);
  void Add(std::size_t match_end);
  // Lists what is still queued; call once after the last Add.
  void Flush();

 private:
  void Queue(std::optional<std::string_view> reference, std::size_t match_end);
  void List(std::string_view reference, std::size_t match_end);

  std::string_view text_;
  PresenceCheck& check_;
  PictureList& images_;
  std::vector<std::string>& alt_list_;
  ReferenceWalk walk_;
  ReferenceSet seen_;
  ReferenceQueue queue_;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_IMAGE_SCAN_H_
