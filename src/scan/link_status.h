#ifndef SKEINLY_SCAN_LINK_STATUS_H_
#define SKEINLY_SCAN_LINK_STATUS_H_

namespace skeinly::scan {

// The verdict on one listed reference.
enum class LinkStatus {
  Found,     // a local file that exists and holds at least one byte
  NotFound,  // a local file that is missing, empty or cannot be confirmed
  NoURL,     // not a local reference (a link to another site, mail, ...)
};

// Why an entry has its status, where the status alone does not tell.
enum class StatusNote {
  kNone,
  kFolderIndexPage,         // Found: a folder, answered by its index page
  kFolderWithoutIndexPage,  // NotFound: a folder that holds no index page
  kImageNotLocal,           // NotFound: an image on another site
  kEmptyReference,          // Found: an empty link, the document itself
  kRemoteBase,              // a relative reference made remote by the base
};

// "Found", "NotFound" or "NoURL": the stable name used in reports and JSON.
const char* LinkStatusName(LinkStatus status);

// The same verdict in words for users: "file found", "file missing",
// "not a local file"; with a note, the words of the note ("folder without
// an index page", ...).
const char* LinkStatusWords(LinkStatus status,
                            StatusNote note = StatusNote::kNone);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_LINK_STATUS_H_
