#ifndef SKEINLY_SCAN_SCAN_REPORT_H_
#define SKEINLY_SCAN_SCAN_REPORT_H_

#include <string>
#include <string_view>

#include "scan/document_scan.h"

namespace skeinly::scan {

// The bytes as UTF-8 text: valid UTF-8 sequences are kept, every other byte
// stands for the Latin-1 character of that value (so "caf\xE9" reads "café"
// and nothing is ever dropped).
std::string Utf8FromBytes(std::string_view bytes);

// One JSON object: {"document": PATH, "links": [{"reference": R, "status": S}],
// "images": [{"reference": R, "status": S, "attributes": A}]}, lists in list
// order, S one of "Found", "NotFound", "NoURL"; ends with a newline.
std::string JsonReport(const ScanResult& result);

// The same result as a table for people; control characters of the texts
// are shown as \xHH, never sent to the terminal.
std::string TableReport(const ScanResult& result);

// Local references that are NotFound: links that are not NoURL, images whose
// reference is local.
int MissingLocalReferences(const ScanResult& result);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_SCAN_REPORT_H_
