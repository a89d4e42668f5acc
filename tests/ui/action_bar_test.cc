/*
 * Checks that PictureOf takes a picture's title from the reference and its path from the file the
 * scan resolved, and that NothingToMeasure words its hint by whether the folder has documents.
 */
#include "ui/action_bar.h"

#include <gtest/gtest.h>

#include "tools/document_encoding.h"

namespace skeinly::ui {
namespace {

TEST(ActionBarTest, ViewImageShowsTheFileTheScanFoundUnderTheReferencesName) {
  scan::PictureList images;
  const struct {
    const char* text;
    const char* resolved;
  } entries[] = {
      {" img\\logo.gif ", "/site/IMG/logo.gif"},  // matched on disk
      {"http://example.org/a.gif", ""},
      {"\xE9t\xE9.png", "/site/\xE9t\xE9.png"},  // a windows-1252 name
  };
  for (const auto& e : entries) {
    images.SetResolvedPath(images.AddItem(e.text), e.resolved);
  }
  // The title is the reference trimmed and with its backslash turned into a slash, while the path
  // keeps the IMG of the disk.
  const std::optional<PictureToView> local = PictureOf(images, 0);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->title, QStringLiteral("img/logo.gif"));
  EXPECT_EQ(local->path, QStringLiteral("/site/IMG/logo.gif"));

  const std::optional<PictureToView> remote = PictureOf(images, 1);
  ASSERT_TRUE(remote);
  EXPECT_FALSE(remote->path) << "nothing on disk to show";

  // The viewer opens the very bytes the scan found, UTF-8 or not.
  const std::optional<PictureToView> older = PictureOf(images, 2);
  ASSERT_TRUE(older && older->path);
  EXPECT_EQ(tools::PathBytes(*older->path), "/site/\xE9t\xE9.png");

  // Three items give rows 0 to 2, so -1 and 3 lie just outside on either side.
  for (int index : {-1, 3}) EXPECT_FALSE(PictureOf(images, index)) << index;
}

TEST(ActionBarTest, WebInfoSaysWhetherThereIsNothingToPickOrNothingPicked) {
  EXPECT_NE(NothingToMeasure({}).find("No document in this folder"),
            std::string::npos);
  EXPECT_NE(NothingToMeasure({"a.htm"}).find("click one"), std::string::npos);
}

}  // namespace
}  // namespace skeinly::ui
