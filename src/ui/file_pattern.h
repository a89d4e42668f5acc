#ifndef SKEINLY_UI_FILE_PATTERN_H_
#define SKEINLY_UI_FILE_PATTERN_H_

// The list patterns live with the scan, which the site check shares them
// with; the lists use them under their own namespace.
#include "scan/file_pattern.h"

namespace skeinly::ui {

using scan::MatchesFilePattern;
using scan::NameLessIgnoringCase;

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_FILE_PATTERN_H_
