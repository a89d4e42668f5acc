#ifndef SKEINLY_APP_USER_MANUAL_H_
#define SKEINLY_APP_USER_MANUAL_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace skeinly::app {

// Where the user's guide (the README's user part as one page,
// "doc/skeinly/manual.html" under a data folder) is looked for: first in
// the data folder beside the program's own folder, as it is installed
// (<prefix>/bin/skeinly finds <prefix>/share/doc/skeinly/manual.html; the
// build tree is laid out alike), then under each of `data_dirs` in order.
// `executable` is the program's absolute path, links followed.
std::vector<std::string> ManualCandidates(
    std::string_view executable, const std::vector<std::string>& data_dirs);

// The first of `candidates` that is a regular file on `fs` (links
// followed); empty when none is.
std::string FindManual(const std::vector<std::string>& candidates,
                       platform::FileSystem& fs);

}  // namespace skeinly::app

#endif  // SKEINLY_APP_USER_MANUAL_H_
