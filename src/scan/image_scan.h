#ifndef SKEINLY_SCAN_IMAGE_SCAN_H_
#define SKEINLY_SCAN_IMAGE_SCAN_H_

#include <string>
#include <vector>

#include "scan/picture_list.h"
#include "scan/presence_check.h"
#include "scan/text_buffer.h"

namespace skeinly::scan {

// The image half of the document scan: clears `images` and `alt_list`, then
// lists the page's first background reference (if any) as entry 0 and every
// distinct image tag reference of the whole text once, in order of first
// occurrence, each with its verdict and, at the same index of `alt_list`,
// its attribute text. Moves the caret of `editor1`, changes no text.
void ScanImages(TextBuffer& editor1, PresenceCheck& check, PictureList& images,
                std::vector<std::string>& alt_list);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_IMAGE_SCAN_H_
