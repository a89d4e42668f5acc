/*
 * Checks the two lookups that lead from a finding to its place: splitting a document's path into
 * folder and name, and finding a reference among the scanned links and images.
 */
#include "ui/site_check_opener.h"

#include <gtest/gtest.h>

namespace skeinly::ui {
namespace {

TEST(SiteCheckOpenerTest, SplitPathGivesTheFolderAndTheName) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"/site/sub/page.htm", "/site/sub", "page.htm"},
      {"/index.htm", "/", "index.htm"},
      {"page.htm", ".", "page.htm"},
  };
  for (const auto& c : cases) {
    // The folder is never empty here: a file in the root gives "/" and a bare name gives ".".
    const auto [folder, name] = SplitPath(c.path);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
}

TEST(SiteCheckOpenerTest, AReferenceIsFoundInTheLinksFirstThenInTheImages) {
  scan::ScanResult scan;
  for (const char* link : {"a.htm", "pic.gif"}) scan.links.AddItem(link);
  for (const char* image : {"bg.gif", "pic.gif", "logo.gif"}) {
    scan.images.AddItem(image);
  }
  const struct {
    const char* reference;
    int link;
    int image;
  } cases[] = {
      {"a.htm", 0, -1},
      {"pic.gif", 1, 1},
      {"logo.gif", -1, 2},
      {"LOGO.GIF", -1, -1},  // as the document writes it, letter case too
  };
  for (const auto& c : cases) {
    // Both lists are searched and -1 means not there. "pic.gif" stands in both, so link and image
    // are both 1, each counted within its own list.
    const ReferenceRows rows = FindReference(scan, c.reference);
    EXPECT_EQ(rows.link, c.link) << c.reference;
    EXPECT_EQ(rows.image, c.image) << c.reference;
  }
}

}  // namespace
}  // namespace skeinly::ui
