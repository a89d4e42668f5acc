/*
 * Works out where an exported site report goes and what it holds: a folder outside the site, a
 * dated file name, an extension if the name has none, and the report cut down to the rows on show.
 * Nothing here touches the disk or keeps state: paths are compared as plain text, with no links or
 * dots resolved.
 */
#include "ui/report_export.h"

#include <algorithm>
#include <cstdio>

namespace skeinly::ui {
namespace {

std::string_view WithoutTrailingSlash(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

bool IsInsideFolder(std::string_view path, std::string_view folder) {
  path = WithoutTrailingSlash(path);
  folder = WithoutTrailingSlash(folder);
  // The root keeps its slash, so the test below would look for a second one: "/srv" has 's' at
  // index 1 and would count as outside.
  if (folder == "/") return true;
  // The character after the prefix must be a slash: "/srv/site-old" starts with "/srv/site" but
  // goes on with '-', so it is outside.
  return path == folder ||
         (path.starts_with(folder) && path[folder.size()] == '/');
}

std::string ExportFolder(std::string_view site_folder,
                         const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    if (!candidate.empty() && !IsInsideFolder(candidate, site_folder)) {
      return candidate;
    }
  }
  const std::string_view site = WithoutTrailingSlash(site_folder);
  // "/srv/site/" gives "/srv"; "/site" and "/" give "/".
  const std::size_t slash = site.rfind('/');
  return slash == 0 || slash == std::string_view::npos
             ? std::string("/")
             : std::string(site.substr(0, slash));
}

std::string ReportFileName(int year, int month, int day,
                           std::string_view extension) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  return "site-check-" + std::string(date) + std::string(extension);
}

std::string WithExtension(const std::string& path, std::string_view extension) {
  const std::size_t name = path.rfind('/') + 1;  // npos + 1 == 0
  const std::size_t dot = path.rfind('.');
  // A leading dot names a hidden file, not its extension.
  if (dot != std::string::npos && dot > name) return path;
  return path + std::string(extension);
}

site::SiteReport ShownPart(const site::SiteReport& report,
                           const std::vector<PlaceIndex>& shown) {
  // One mark per place makes order and repeats in `shown` irrelevant: with {1,0}, {0,2}, {0,2},
  // finding 0 keeps place 2 and still comes before finding 1 with place 0.
  std::vector<std::vector<bool>> kept(report.findings.size());
  for (std::size_t f = 0; f < report.findings.size(); ++f) {
    kept[f].resize(report.findings[f].places.size());
  }
  for (const PlaceIndex& at : shown) {
    if (at.finding < kept.size() && at.place < kept[at.finding].size()) {
      kept[at.finding][at.place] = true;
    }
  }
  site::SiteReport part = report;
  part.findings.clear();
  for (std::size_t f = 0; f < report.findings.size(); ++f) {
    if (std::find(kept[f].begin(), kept[f].end(), true) == kept[f].end()) {
      continue;
    }
    const site::Finding& finding = report.findings[f];
    site::Finding copy{finding.kind, finding.subject, finding.advice, {}};
    for (std::size_t p = 0; p < finding.places.size(); ++p) {
      if (kept[f][p]) copy.places.push_back(finding.places[p]);
    }
    part.findings.push_back(std::move(copy));
  }
  return part;
}

}  // namespace skeinly::ui
