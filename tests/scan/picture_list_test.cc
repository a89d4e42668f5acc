#include "scan/picture_list.h"

#include <gtest/gtest.h>

namespace skeinly::scan {
namespace {

TEST(PictureListTest, EntriesKeepOrderAndEveryIndexIsSafe) {
  PictureList list;
  EXPECT_EQ(list.AddItem("b.htm"), 0);
  EXPECT_EQ(list.AddItem(""), 1);
  list.SetStatus(0, LinkStatus::Found);
  list.SetResolvedPath(0, "/web/b.htm");
  EXPECT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.List(0), "b.htm");
  EXPECT_EQ(list.Status(0), LinkStatus::Found);
  EXPECT_EQ(list.EntryAt(0).resolved_path, "/web/b.htm");
  EXPECT_EQ(list.Status(1), LinkStatus::NoURL);  // a new entry

  for (int bad : {-1, 2, 1 << 30}) {
    EXPECT_EQ(list.List(bad), "") << bad;
    EXPECT_EQ(list.Status(bad), LinkStatus::NoURL) << bad;
    list.SetStatus(bad, LinkStatus::Found);  // ignored
    list.SetResolvedPath(bad, "x");
    list.SetListIndex(bad);
    EXPECT_EQ(list.ListIndex(), -1) << bad;
  }
  EXPECT_EQ(list.EntryAt(-1).resolved_path, "");

  list.SetListIndex(1);
  EXPECT_EQ(list.ListIndex(), 1);
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST(PictureListTest, RowOfFindsTheFirstEntryWithExactlyThatText) {
  PictureList list;
  for (const char* text : {"a.htm", "", "b.gif", "a.htm"}) list.AddItem(text);
  const struct {
    const char* text;
    int row;
  } cases[] = {
      {"a.htm", 0},   // the first of two
      {"", 1},        // an empty reference is an entry too
      {"b.gif", 2},   // a later one
      {"A.HTM", -1},  // letter case counts
      {"a", -1},      // a prefix is not the text
  };
  for (const auto& c : cases) EXPECT_EQ(list.RowOf(c.text), c.row) << c.text;
}

}  // namespace
}  // namespace skeinly::scan
