/*
 * Turns a verdict into fixed text, one function for the stable name and one for the words shown to
 * users; both return string literals, so the caller frees nothing.
 */
#include "scan/link_status.h"

namespace skeinly::scan {

const char* LinkStatusName(LinkStatus status) {
  switch (status) {
    case LinkStatus::Found:
      return "Found";
    case LinkStatus::NotFound:
      return "NotFound";
    case LinkStatus::NoURL:
      return "NoURL";
  }
  return "NoURL";
}

const char* LinkStatusWords(LinkStatus status, StatusNote note) {
  // A note outranks the status: Found with kFolderIndexPage gives "folder, its index page found",
  // never "file found". Only kNone falls through to the status.
  switch (note) {
    case StatusNote::kNone:
      break;
    case StatusNote::kFolderIndexPage:
      return "folder, its index page found";
    case StatusNote::kFolderWithoutIndexPage:
      return "folder without an index page";
    case StatusNote::kImageNotLocal:
      return "not a local file: images are expected on the site";
    case StatusNote::kEmptyReference:
      return "empty reference: the document itself";
    case StatusNote::kRemoteBase:
      return "on another site through the page's base address";
  }
  switch (status) {
    case LinkStatus::Found:
      return "file found";
    case LinkStatus::NotFound:
      return "file missing";
    case LinkStatus::NoURL:
      return "not a local file";
  }
  return "not a local file";
}

}  // namespace skeinly::scan
