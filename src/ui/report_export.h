#ifndef SKEINLY_UI_REPORT_EXPORT_H_
#define SKEINLY_UI_REPORT_EXPORT_H_

#include <string>
#include <string_view>
#include <vector>

namespace skeinly::ui {

// True when `path` is `folder` or lies under it (both absolute; a trailing
// "/" on either is ignored).
bool IsInsideFolder(std::string_view path, std::string_view folder);

// The folder "Export" proposes for a report of the site at `site_folder`:
// the first of `candidates` (in order of preference, empty ones skipped)
// outside the site, since a report saved in the site becomes one of its
// pages; the folder above the site when every candidate lies in it.
std::string ExportFolder(std::string_view site_folder,
                         const std::vector<std::string>& candidates);

// The name proposed for a report written on a day:
// "site-check-2027-01-03.html".
std::string ReportFileName(int year, int month, int day,
                           std::string_view extension = ".html");

// `path` with `extension` (".json") added when its file name has none.
std::string WithExtension(const std::string& path, std::string_view extension);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_REPORT_EXPORT_H_
