/*
 * Checks the text rules behind the file and folder lists: which names a pattern lets through, how
 * names sort, which type caption gives a pattern, and how a folder path becomes the rows of a
 * folder list. The tests call free functions on literal input and share no fixture, so they can
 * run in any order.
 */
#include "ui/navigation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scan/file_pattern.h"
#include "ui/document_types.h"

namespace skeinly::ui {
namespace {

TEST(FilePatternTest, MatchesLikeTheTypeList) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // "*.ht*" needs a dot straight before "ht", so "htm" and "page.shtml" fail, while the last star
  // takes the "m.bak" of "page.htm.bak". "*.*" also lets through "plain", which has no dot. The
  // long run of a's makes a matcher that retries every split of the stars very slow.
  const Case cases[] = {
      {"index.htm", "*.ht*", true},
      {"INDEX.HTML", "*.ht*", true},
      {"page.ht", "*.ht*", true},
      {"a.b.htm", "*.ht*", true},
      {"htm", "*.ht*", false},
      {"page.shtml", "*.ht*", false},
      {"page.htm.bak", "*.ht*", true},
      {"notes.txt", "*.ht*", false},
      {"Notes.TXT", "*.tx*", true},
      {"plain", "*.*", true},
      {".profile", "*.*", true},
      {"a.htm", "?.htm", true},
      {"ab.htm", "?.htm", false},
      {"", "*", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan::MatchesFilePattern(c.name, c.pattern), c.matches)
        << c.name << " ~ " << c.pattern;
  }
}

TEST(FilePatternTest, OrdersIgnoringCaseButStably) {
  std::vector<std::string> names = {"b.htm",  "A.htm", "a.htm",
                                    "_x.htm", "C.htm", "ab.htm"};
  // std::sort does not keep equal items in order, so the comparison itself has to put "A.htm"
  // before "a.htm". The underscore comes after the letters, as it does when names are compared in
  // upper case: '_' is 95 and 'C' is 67.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return scan::NameLessIgnoringCase(a, b);
  });
  const std::vector<std::string> expected = {"A.htm", "a.htm", "ab.htm",
                                             "b.htm", "C.htm", "_x.htm"};
  EXPECT_EQ(names, expected);
}

TEST(DocumentTypesTest, OnlyAnExactCaptionSetsAPattern) {
  EXPECT_EQ(PatternForCaption("Text Document (*.tx*)"), "*.tx*");
  EXPECT_EQ(PatternForCaption("All Files (*.*)"), "*.*");
  EXPECT_EQ(PatternForCaption("text document (*.tx*)"), std::nullopt);
  EXPECT_EQ(PatternForCaption("*.txt"), std::nullopt);
}

TEST(NavigationTest, NormalizesFolderPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/"},
      {"", "/"},
      {"/home/", "/home"},
      {"//a//b/", "/a/b"},
      {"/a/./b/../c", "/a/c"},
      {"/..", "/"},
      {"a/b", "/a/b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeFolderPath(in), out);
}

TEST(NavigationTest, ChainOpensDownToTheFolderThenListsSubfolders) {
  // ".cache" is left out, and the other subfolders are sorted ignoring case, one level below
  // "ann": depth 3 after 2.
  const std::vector<FolderListEntry> rows =
      FolderChain("/home/ann", {"www", ".cache", "Bin", "apps"});
  const std::vector<FolderListEntry> expected = {
      {"/", "/", 0, true},
      {"home", "/home", 1, true},
      {"ann", "/home/ann", 2, true},
      {"apps", "/home/ann/apps", 3, false},
      {"Bin", "/home/ann/Bin", 3, false},
      {"www", "/home/ann/www", 3, false},
  };
  EXPECT_EQ(rows, expected);

  const std::vector<FolderListEntry> root = FolderChain("/", {"usr"});
  ASSERT_EQ(root.size(), 2u);
  // The root already ends in a slash, so no second one is put before "usr".
  EXPECT_EQ(root[1].path, "/usr");
  EXPECT_EQ(root[1].depth, 1);
}

}  // namespace
}  // namespace skeinly::ui
