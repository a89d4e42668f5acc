#ifndef SKEINLY_SITE_CLI_READ_FAILURE_H_
#define SKEINLY_SITE_CLI_READ_FAILURE_H_

#include <string>

namespace skeinly::site {

// Why the document at `path` could not be read, as the end of an error
// message: the system's reason ("No such file or directory", "Permission
// denied"), or for a folder or a file that is not a regular one, what to
// give instead (--site, "-"). Asked after a read failed; it looks at the
// file again.
std::string DocumentReadFailure(const std::string& path);

// The same for a folder that could not be listed ("Not a directory" for a
// file).
std::string FolderReadFailure(const std::string& path);

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_CLI_READ_FAILURE_H_
