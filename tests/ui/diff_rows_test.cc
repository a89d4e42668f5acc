// The preview's rows of a unified diff, and what a screen reader says of each.
#include "ui/diff_rows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::ui {
namespace {

using Kind = DiffRow::Kind;

// Old and new lines are counted separately from the hunk header. With -2,3 +2,3 the context line
// is 2, the removed and the added line are both 3, and the next context line is 4. A removed line
// is told by the old name and an added one by the new, which differ when a file moves.
TEST(DiffRowsTest, EachLineIsToldByItsFileAndLine) {
  const std::string diff =
      "--- a/index.htm\n"
      "+++ b/index.htm\n"
      "@@ -2,3 +2,3 @@\n"
      " <p>\n"
      "-<a href=\"a.htm\">\n"
      "+<a href=\"sub/a.htm\">\n"
      " </p>\r\n"
      "--- a/a.htm\n"
      "+++ b/sub/a.htm\n"
      "@@ -1 +1 @@\n"
      "-<img src=\"x.gif\">\n"
      "\\ No newline at end of file\n"
      "+<img src=\"../x.gif\">\n"
      "\\ No newline at end of file\n";
  const std::vector<DiffRow> expected = {
      {Kind::kFile, "index.htm", "changes in index.htm"},
      {Kind::kHunk, "@@ -2,3 +2,3 @@", "from line 2 of index.htm"},
      {Kind::kContext, " <p>", "line 2 of index.htm, unchanged"},
      {Kind::kRemoved, "-<a href=\"a.htm\">", "line 3 of index.htm, removed"},
      {Kind::kAdded, "+<a href=\"sub/a.htm\">",
       "line 3 of index.htm, written instead"},
      {Kind::kContext, " </p>", "line 4 of index.htm, unchanged"},
      {Kind::kFile, "a.htm \u2192 sub/a.htm",
       "changes in a.htm, which becomes sub/a.htm"},
      {Kind::kHunk, "@@ -1 +1 @@", "from line 1 of sub/a.htm"},
      {Kind::kRemoved, "-<img src=\"x.gif\">", "line 1 of a.htm, removed"},
      {Kind::kNote, "\\ No newline at end of file",
       "the line above ends the file without a line break"},
      {Kind::kAdded, "+<img src=\"../x.gif\">",
       "line 1 of sub/a.htm, written instead"},
      {Kind::kNote, "\\ No newline at end of file",
       "the line above ends the file without a line break"},
  };
  EXPECT_EQ(DiffRows(diff), expected);
  EXPECT_TRUE(DiffRows("").empty());
}

}  // namespace
}  // namespace skeinly::ui
