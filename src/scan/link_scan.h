#ifndef SKEINLY_SCAN_LINK_SCAN_H_
#define SKEINLY_SCAN_LINK_SCAN_H_

#include "scan/picture_list.h"
#include "scan/presence_check.h"
#include "scan/text_buffer.h"

namespace skeinly::scan {

// The link half of the document scan: clears `links` and lists every
// distinct reference after a link target of `editor1`'s text once, in order
// of first occurrence, with its verdict. A target without a closing quote
// after it gives no entry. Moves the caret of `editor1`, changes no text.
void ScanLinks(TextBuffer& editor1, PresenceCheck& check, PictureList& links);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_LINK_SCAN_H_
