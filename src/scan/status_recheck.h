#ifndef SKEINLY_SCAN_STATUS_RECHECK_H_
#define SKEINLY_SCAN_STATUS_RECHECK_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "scan/document_scan.h"

namespace skeinly::scan {

// Judges every link and image of `result` again against the disk as it is
// now, by the same rules as the scan that made it (`folder_path` and
// `file_entries` as for ScanDocument), without reading the document's text.
// Entries, their order, the attribute texts and the selections stay; only
// statuses and resolved paths change. Returns true when any of them did.
bool RecheckStatuses(ScanResult& result, std::string_view folder_path,
                     const std::vector<std::string>& file_entries,
                     platform::FileSystem& fs);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_STATUS_RECHECK_H_
