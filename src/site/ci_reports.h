#ifndef SKEINLY_SITE_CI_REPORTS_H_
#define SKEINLY_SITE_CI_REPORTS_H_

#include <string>
#include <string_view>

#include "site/exit_policy.h"
#include "site/site_findings.h"

namespace skeinly::site {

// What the reports for continuous integration need beyond the findings:
// which kinds fail the run (they are the failures and errors there, the
// other kinds the warnings) and the tool's version they name.
struct CiReportOptions {
  FailOn fail_on = FailOn::Default();
  std::string tool_version;
};

// JUnit XML: one <testsuite> for the site, one <testcase> per document (a
// document read, or one a finding is placed in), named by its path relative
// to the site and in name order; each place of a finding of a failing kind in
// it is one <failure type="KIND">, the other kinds' places are lines of its
// <system-out>. Texts are UTF-8; characters XML cannot hold become U+FFFD.
std::string JunitSiteReport(const SiteReport& report,
                            const CiReportOptions& options);

// SARIF 2.1.0: one run whose driver ("skeinly-scan") has a rule per finding
// kind, and one result per place, level "error" for a failing kind and
// "warning" otherwise, located by the document's URI relative to the base
// "SITE" (the site folder) and, where the place has a line, the region's
// startLine and startColumn (in Unicode code points, as the run's
// columnKind says).
std::string SarifSiteReport(const SiteReport& report,
                            const CiReportOptions& options);

// GitHub-flavoured Markdown for a pull-request comment: a verdict line, the
// counts of the kinds found, then a table of places per kind, failing kinds
// first, at most kMarkdownPlacesPerKind rows each (the rest counted), so
// the comment stays within what a comment may hold.
std::string MarkdownSiteReport(const SiteReport& report,
                               const CiReportOptions& options);
inline constexpr std::size_t kMarkdownPlacesPerKind = 50;

// The first bytes of every report above: a file that begins with one of them
// was written by this program, and a new report may replace it.
inline constexpr std::string_view kJunitReportOpening =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- skeinly-scan report -->\n";
inline constexpr std::string_view kSarifReportOpening =
    "{\"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\", "
    "\"version\": \"2.1.0\",\n \"runs\": [{\"tool\": {\"driver\": "
    "{\"name\": \"skeinly-scan\"";
inline constexpr std::string_view kMarkdownReportOpening =
    "<!-- skeinly-scan report -->\n";

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_CI_REPORTS_H_
