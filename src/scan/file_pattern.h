#ifndef SKEINLY_SCAN_FILE_PATTERN_H_
#define SKEINLY_SCAN_FILE_PATTERN_H_

#include <string_view>

namespace skeinly::scan {

// Whether a file name matches a list pattern such as "*.ht*": "*" stands for
// any run of characters, "?" for one character, everything else for itself
// with ASCII letter case ignored. "*.*" matches every name, with or without
// a dot, as the document type "All Files (*.*)" promises.
bool MatchesFilePattern(std::string_view name, std::string_view pattern);

// Orders names alphabetically with ASCII letter case ignored; names that
// differ only in case keep a fixed order (byte order) so lists are stable.
bool NameLessIgnoringCase(std::string_view a, std::string_view b);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_FILE_PATTERN_H_
