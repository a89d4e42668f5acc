/*
 * Covers three independent helpers of the report export: the folder proposed for it, the file's
 * name and extension, and the part of a report that a filtered table shows. The first two work on
 * plain path strings; the last copies a chosen part of a SiteReport.
 */
#include "ui/report_export.h"

#include <gtest/gtest.h>

namespace skeinly::ui {
namespace {

TEST(ReportExportTest, TheProposedFolderLiesOutsideTheSite) {
  struct Case {
    const char* site;
    std::vector<std::string> candidates;
    const char* proposed;
  };
  // The first candidate outside the site wins, else the folder above the site. With the site
  // "/home/u/" one candidate lies inside and the other is the site itself, which leaves "/home".
  // An empty candidate is skipped, and "/home/u/sitework" merely starts like the site.
  const Case cases[] = {
      {"/home/u/site/", {"/home/u/Documents", "/home/u"}, "/home/u/Documents"},
      // A last export folder in the site is passed over, as is a documents
      // folder the site holds.
      {"/home/u/site/",
       {"/home/u/site/out", "/home/u/Documents"},
       "/home/u/Documents"},
      {"/home/u/", {"/home/u/Documents", "/home/u"}, "/home"},
      {"/home/u/site", {"", "/home/u/sitework"}, "/home/u/sitework"},
      {"/srv/www/", {}, "/srv"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExportFolder(c.site, c.candidates), c.proposed) << c.site;
  }
}

TEST(ReportExportTest, NamesCarryTheDayAndTheFormatsExtension) {
  EXPECT_EQ(ReportFileName(2027, 1, 3), "site-check-2027-01-03.html");
  // An extension already typed is kept, even one of another format. A dot in a folder's name or at
  // the start of the file's name does not count as one.
  const std::pair<const char*, const char*> cases[] = {
      {"/d/report", "/d/report.json"},
      {"/d/report.csv", "/d/report.csv"},
      {"/d.x/report", "/d.x/report.json"},
      {"/d/.report", "/d/.report.json"},
  };
  for (const auto& [typed, written] : cases) {
    EXPECT_EQ(WithExtension(typed, ".json"), written) << typed;
  }
}

// A filtered table's export holds the places shown, in the report's order,
// whatever order the table shows them in; a finding with none shown goes.
TEST(ReportExportTest, TheShownPartKeepsThePlacesShownInTheReportsOrder) {
  site::SiteReport report;
  report.site_folder = "/s/";
  report.documents = 7;
  report.findings = {
      {site::FindingKind::kMissingFile,
       "a.htm",
       "no such file",
       {{"x.htm", 1, 1, "a.htm", {}}, {"y.htm", 2, 1, "a.htm", {}}}},
      {site::FindingKind::kMissingFile,
       "b.htm",
       "",
       {{"x.htm", 4, 1, "b", {}}}},
      {site::FindingKind::kOrphan, "z.htm", "", {{"z.htm", 0, 0, "", {}}}},
  };
  const auto places = [](const site::SiteReport& part) {
    std::vector<std::string> out;
    for (const site::Finding& finding : part.findings) {
      for (const site::Place& place : finding.places) {
        out.push_back(finding.subject + "@" + place.document);
      }
    }
    return out;
  };
  // Each pair is a finding's index and a place's index within it. {9, 0} and {1, 5} name nothing
  // and are ignored, so "b.htm" keeps no place and drops out.
  const site::SiteReport part =
      ShownPart(report, {{2, 0}, {0, 1}, {9, 0}, {1, 5}});
  EXPECT_EQ(places(part),
            std::vector<std::string>({"a.htm@y.htm", "z.htm@z.htm"}));
  EXPECT_EQ(part.findings[0].advice, "no such file");
  // The totals still describe the whole check, not the part shown.
  EXPECT_EQ(part.documents, 7u);
  EXPECT_TRUE(ShownPart(report, {}).findings.empty());
}

}  // namespace
}  // namespace skeinly::ui
