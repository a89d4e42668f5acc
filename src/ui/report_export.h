#ifndef SKEINLY_UI_REPORT_EXPORT_H_
#define SKEINLY_UI_REPORT_EXPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include "site/site_findings.h"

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

// A place of a report: the index of its finding and of the place in it.
struct PlaceIndex {
  std::size_t finding = 0;
  std::size_t place = 0;
};

// The part of `report` a filtered table shows: each finding with only the
// places of `shown` (in any order; indices out of range are ignored), in the
// report's own order, and without the findings left with none. Everything
// else (the site, the counts of documents and folders, the weights) as in
// `report`.
site::SiteReport ShownPart(const site::SiteReport& report,
                           const std::vector<PlaceIndex>& shown);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_REPORT_EXPORT_H_
