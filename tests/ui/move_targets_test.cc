// Where a move from the lists goes, and which site it rewrites.
#include "ui/move_targets.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::ui {
namespace {

TEST(MoveTargetsTest, TheSiteIsTheConfiguredFolderElseTheFirstHoldingOne) {
  struct Case {
    const char* item;
    std::vector<std::string> candidates;
    std::set<std::string> files;  // the skeinly.toml files
    const char* site;
  };
  const Case cases[] = {
      // skeinly.toml above the item wins over every candidate.
      {"/w/site/sub/a.htm", {"/w/"}, {"/w/site/skeinly.toml"}, "/w/site/"},
      {"/w/site/sub/a.htm", {}, {"/w/site/sub/skeinly.toml"}, "/w/site/sub/"},
      // Else the first candidate holding it; one not holding it, "/" and
      // the item itself are passed over.
      {"/w/site/sub/a.htm", {"/x", "/", "/w/site"}, {}, "/w/site/"},
      {"/w/site/sub", {"/w/site/sub", "/w/site/"}, {}, "/w/site/"},
      {"/w/site/sub/a.htm", {"/w/site/sub/a.htm"}, {}, "/w/site/sub/"},
      // A name that only starts like the candidate is not inside it.
      {"/w/site2/a.htm", {"/w/site"}, {}, "/w/site2/"},
      // Else the folder holding it.
      {"/w/site/sub/a.htm", {}, {}, "/w/site/sub/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    fakes::FakeFileSystem fs;
    for (const std::string& file : c.files) fs.AddFile(file, "exclude = []\n");
    EXPECT_EQ(SiteFolderForMove(c.item, c.candidates, fs), c.site);
  }
}

TEST(MoveTargetsTest, RenameAndMoveToReadWhatWasTyped) {
  struct Case {
    bool rename;
    const char* typed;
    const char* target;  // empty: refused
  };
  const Case cases[] = {
      {true, "b.htm", "/s/sub/b.htm"},
      {true, "A.HTM", "/s/sub/A.HTM"},  // letter case alone is a rename
      {true, "a.htm", ""},
      {true, "", ""},
      {true, "..", ""},
      {true, "x/b.htm", ""},
      {false, "other/a.htm", "/s/other/a.htm"},
      {false, "other/", "/s/other/"},
      {false, "../s/./b.htm", "/s/b.htm"},
      {false, "/t/b.htm", "/t/b.htm"},
      {false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string why;
    const std::string target = c.rename
                                   ? RenameTarget("/s/sub/a.htm", c.typed, why)
                                   : MoveTarget("/s/", c.typed, why);
    EXPECT_EQ(target, c.target);
    EXPECT_EQ(why.empty(), !target.empty());
  }
  EXPECT_EQ(PathInSite("/s/", "/s/sub/a.htm"), "sub/a.htm");
  EXPECT_EQ(PathInSite("/s/", "/t/a.htm"), "/t/a.htm");
}

}  // namespace
}  // namespace skeinly::ui
