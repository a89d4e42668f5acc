#ifndef SKEINLY_SITE_CLI_REPORT_TARGET_H_
#define SKEINLY_SITE_CLI_REPORT_TARGET_H_

#include <string>

namespace skeinly::site {

// Why a report may not be written to `path` while the site at `site_folder`
// is checked, as the end of an error message; empty when it may. Nothing is
// written over what the author would lose:
//  - a file that begins as one of this program's reports does (the
//    kHtmlReportOpening, kJsonReportOpening, kCsvReportOpening and the CI
//    reports' openings: an earlier report) may be replaced, and so may a
//    path where nothing is;
//  - a folder, or a file that is not a regular one, never;
//  - a document of the site (a document name under the site folder, links
//    followed), never: the report would replace a page being checked; nor
//    a file with other hard links, which would change under them too;
//  - any other existing file only with `force`.
// Asked before the check runs, so a long check is not done for nothing.
std::string ReportTargetRefusal(const std::string& path,
                                const std::string& site_folder, bool force);

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_CLI_REPORT_TARGET_H_
