#include "ui/action_bar.h"

#include <gtest/gtest.h>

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
  };
  for (const auto& e : entries) {
    images.SetResolvedPath(images.AddItem(e.text), e.resolved);
  }
  const std::optional<PictureToView> local = PictureOf(images, 0);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->title, QStringLiteral("img/logo.gif"));
  EXPECT_EQ(local->path, QStringLiteral("/site/IMG/logo.gif"));

  const std::optional<PictureToView> remote = PictureOf(images, 1);
  ASSERT_TRUE(remote);
  EXPECT_FALSE(remote->path) << "nothing on disk to show";

  for (int index : {-1, 2}) EXPECT_FALSE(PictureOf(images, index)) << index;
}

TEST(ActionBarTest, WebInfoSaysWhetherThereIsNothingToPickOrNothingPicked) {
  EXPECT_NE(NothingToMeasure({}).find("No document in this folder"),
            std::string::npos);
  EXPECT_NE(NothingToMeasure({"a.htm"}).find("click one"), std::string::npos);
}

}  // namespace
}  // namespace skeinly::ui
