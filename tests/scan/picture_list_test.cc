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

// An entry added after Clear takes the room of a removed one and nothing
// else of it; a swapped path trades places with the entry's own.
TEST(PictureListTest, EntriesAfterClearAreNew) {
  PictureList list;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (const char* text : {"a.gif", "b.gif", "c.gif"}) {
      const int row = list.AddItem(text);
      EXPECT_EQ(list.List(row), text);
      EXPECT_EQ(list.Status(row), LinkStatus::NoURL);
      EXPECT_EQ(list.EntryAt(row).resolved_path, "");
      EXPECT_EQ(list.EntryAt(row).note, StatusNote::kNone);
      EXPECT_EQ(list.EntryAt(row).kind, HtmlReferenceKind::kLink);
      list.SetStatus(row, LinkStatus::Found);
      list.SetResolvedPath(row, std::string("/web/old/") + text);
      list.SetNote(row, StatusNote::kFolderIndexPage);
      list.SetKind(row, HtmlReferenceKind::kImage);
    }
    list.SetListIndex(1);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
  }
  list.AddItem("d.gif");
  std::string path = "/web/d.gif";
  list.SwapResolvedPath(0, path);
  EXPECT_EQ(list.EntryAt(0).resolved_path, "/web/d.gif");
  EXPECT_EQ(path, "");
  list.SwapResolvedPath(5, path);  // ignored
  EXPECT_EQ(path, "");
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
