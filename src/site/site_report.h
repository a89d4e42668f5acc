#ifndef SKEINLY_SITE_SITE_REPORT_H_
#define SKEINLY_SITE_SITE_REPORT_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "site/site_findings.h"

namespace skeinly::site {

// The report for people on a terminal: the counts per kind, then each
// finding with its places ("document:line:column  reference"), then the ten
// heaviest pages. Control characters are shown as \xHH. A finding's places
// left out by the check (more_places) are one line, "and 3 more places".
std::string ReadableSiteReport(const SiteReport& report);

// The report as one JSON object (texts as UTF-8, read as
// scan::Utf8FromBytes reads them):
//   {"format": 1, "generator": "skeinly-scan",
//    "site": "/abs/site/", "complete": true, "documents": 12, "folders": 3,
//    "counts": {"missing-file": 2, ...every kind...},
//    "findings": {"missing-file": [{"subject": "img/a.gif",
//                   "advice": "no such file",
//                   "places": [{"document": "index.htm", "line": 3,
//                               "column": 14, "reference": "img/a.gif",
//                               "reference_kind": "image"}]}],
//                 ...every kind, [] when none...},
//    "weights": [{"document": "big.htm", "document_bytes": 20480,
//                 "images_bytes": 1024, "images": 3, "linked_bytes": 0,
//                 "seconds": 5.9733}]}
// Kinds are the FindingKindName names; weights heaviest first; a line of 0
// stands for the file itself, which has no "reference_kind". "format" changes
// only when a member is removed or changes its meaning; members may be added
// within one format.
std::string JsonSiteReport(const SiteReport& report);

// One row per place: kind,subject,document,line,column,reference,advice,
// after a header row; fields quoted where they hold a comma, quote or line
// break (RFC 4180).
std::string CsvSiteReport(const SiteReport& report);

// What an HTML report says of itself beyond the findings, and where it is
// written.
struct HtmlReportContext {
  // The absolute path the report is written to. Its document links are
  // relative to it when it lies in the site folder or beside it (in the
  // folder that holds the site), so that the site and its report copied or
  // published together keep them; file URLs otherwise, and when empty.
  std::string report_path;
  // When the check was made, in seconds since the epoch (written in UTC);
  // nullopt writes no date.
  std::optional<std::int64_t> made_at;
  std::string tool_version;
  // The command line that made the report, as a shell reads it
  // (ShellQuoted); empty for a report exported from a window, which
  // `exported_from` names ("the site check window").
  std::string command_line;
  std::string exported_from;
  // Set when the report holds only the rows a filter let through: `shown`
  // of `total` places, and the filter in words ("kind Orphan").
  struct Shown {
    std::size_t shown = 0;
    std::size_t total = 0;
    std::string filter;
  };
  std::optional<Shown> shown;
};

// One self-contained HTML page (inline style, script and SVG; nothing
// fetched): a header saying when, by which version and by what it was made;
// the counts per kind ("10 targets, 11 places"), a bar chart of the heaviest
// pages, and a table per kind whose documents are links that open them.
// Readable without script; where script runs, tables sort by a click on a
// heading and a filter box narrows the rows. A finding's places left out by
// the check (more_places) are one row, "and 3 more places".
std::string HtmlSiteReport(const SiteReport& report,
                           const HtmlReportContext& context = {});

// The text put before a document's path (relative to the site, as a URI
// path) to link it from a report at `report_path`: "" for a report in the
// site folder, "../" for one a folder below it, "site/" for one beside the
// folder "site/"; nullopt when the report lies elsewhere and documents are
// linked by file URLs. Both paths absolute; `site_folder` ends in "/".
std::optional<std::string> RelativeDocumentBase(std::string_view site_folder,
                                                std::string_view report_path);

// "showing 2 of 45 rows": how much of a table a filter leaves.
std::string ShownRowsWords(std::size_t shown, std::size_t total);

// A command line as a shell reads it back: each argument that holds more
// than letters, digits and "-_./=:,+@%" in single quotes.
std::string ShellQuoted(const std::vector<std::string>& arguments);

// The first bytes of every HtmlSiteReport, its marker among them: a file
// that begins with them is a report this program wrote, which a new report
// may replace.
inline constexpr std::string_view kHtmlReportOpening =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
    "<meta name=\"generator\" content=\"Skeinly site report\">\n";

// The first bytes of every JSON and CSV report (the CSV's header row): a
// file that begins with them may be replaced by a new report, as an HTML
// report may.
inline constexpr std::string_view kJsonReportOpening =
    "{\"format\": 1, \"generator\": \"skeinly-scan\"";
inline constexpr std::string_view kCsvReportOpening =
    "kind,subject,document,line,column,reference,advice,reference_kind\r\n";

// True for a document that begins with kHtmlReportOpening: a report saved
// into a site links every document of it, so a check passes it over rather
// than let it hide the site's orphans.
bool IsSiteReport(std::string_view text);

// A path as the path of a URI: every byte but unreserved ones and "/"
// percent-escaped.
std::string UriPath(std::string_view path);

// Takes the next piece of a report's text; false when it could not be
// written.
using ReportWriter = std::function<bool(std::string_view)>;

// The readable, JSON and CSV reports above, byte for byte, handed to `write`
// in pieces of about 64 KB as they are made, so a large site's report is
// never held whole. False when `write` returned false; no piece is handed
// over after that.
bool WriteReadableSiteReport(const SiteReport& report,
                             const ReportWriter& write);
bool WriteJsonSiteReport(const SiteReport& report, const ReportWriter& write);
bool WriteCsvSiteReport(const SiteReport& report, const ReportWriter& write);
// HtmlSiteReport, byte for byte, handed to `write` in pieces as it is made.
bool WriteHtmlSiteReport(const SiteReport& report,
                         const HtmlReportContext& context,
                         const ReportWriter& write);

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_SITE_REPORT_H_
