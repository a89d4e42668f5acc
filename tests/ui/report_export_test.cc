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

}  // namespace
}  // namespace skeinly::ui
