/*
 * Checks what a link or image list shows for its rows, and the status balls drawn beside them. The
 * tests fill a PictureList, hand its address to a PictureListModel and read the result through
 * Qt's item roles, as a view would. The tool tip, the accessible description and the icon have to
 * agree on the status. The balls are judged by sampling a few pixels of the painted pixmap at two
 * scales.
 */
#include "ui/picture_list_model.h"

#include <string>

#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include "ui/status_pictures.h"

namespace skeinly::ui {
namespace {

using scan::LinkStatus;

TEST(PictureListModelTest, ShowsTextBallPathAndStatusWords) {
  scan::PictureList list;
  list.AddItem("img/logo.gif");
  list.SetStatus(0, LinkStatus::Found);
  list.SetResolvedPath(0, "/site/img/logo.gif");
  // This row is given neither a status nor a path. The checks below expect the NoURL ball and a
  // tool tip of two lines, so the path line is dropped when there is no path.
  list.AddItem("http://example.com/");
  list.AddItem("caf\xe9.htm");  // a Latin-1 page, not UTF-8
  list.SetStatus(2, LinkStatus::NotFound);
  list.SetResolvedPath(2, "/site/caf\xe9.htm");

  PictureListModel model;
  model.SetList(&list);
  ASSERT_EQ(model.rowCount(), 3);
  const QModelIndex found = model.index(0);
  EXPECT_EQ(found.data(Qt::DisplayRole).toString(), "img/logo.gif");
  EXPECT_EQ(found.data(Qt::ToolTipRole).toString(),
            "img/logo.gif\n/site/img/logo.gif\nfile found");
  EXPECT_EQ(found.data(Qt::AccessibleDescriptionRole).toString(), "file found");
  // QIcon has no equality operator, so the cache keys are compared. They match only when
  // StatusIcon hands out the same icon on every call instead of painting a new one.
  EXPECT_EQ(found.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
            StatusIcon(LinkStatus::Found).cacheKey());

  const QModelIndex remote = model.index(1);
  EXPECT_EQ(remote.data(Qt::ToolTipRole).toString(),
            "http://example.com/\nnot a local file");
  EXPECT_EQ(remote.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
            StatusIcon(LinkStatus::NoURL).cacheKey());

  const QModelIndex latin1 = model.index(2);
  // Byte E9 followed by a dot is not valid UTF-8, so the text has to be read as Latin-1, where E9
  // is é.
  EXPECT_EQ(latin1.data(Qt::DisplayRole).toString(),
            QString::fromUtf8("café.htm"));
  EXPECT_EQ(latin1.data(Qt::AccessibleDescriptionRole).toString(),
            "file missing");

  // The list may shrink under the model between resets; stale rows read empty.
  list.Clear();
  // The model reads the caller's list through the pointer, so Clear takes effect without a call to
  // the model. The answer is a QVariant without a value, not an empty string.
  EXPECT_FALSE(model.index(0).data(Qt::DisplayRole).isValid());
}

// What the status alone does not tell is said in the tool tip and to screen
// readers alike, and an empty reference is never a blank row.
TEST(PictureListModelTest, NotesAndEmptyReferencesAreSaidInWords) {
  struct Case {
    const char* text;
    LinkStatus status;
    // A note other than kNone replaces the words of the status: "howto/" is Found, yet it reads
    // "folder, its index page found" and not "file found".
    scan::StatusNote note;
    const char* path;
    const char* shown;
    const char* tool_tip;
    const char* description;
  } cases[] = {
      {"https://example.org/a.png", LinkStatus::NotFound,
       scan::StatusNote::kImageNotLocal, "", "https://example.org/a.png",
       "https://example.org/a.png\n"
       "not a local file: images are expected on the site",
       "not a local file: images are expected on the site"},
      {"howto/", LinkStatus::Found, scan::StatusNote::kFolderIndexPage,
       "/site/howto/index.html", "howto/",
       "howto/\n/site/howto/index.html\nfolder, its index page found",
       "folder, its index page found"},
      {"old", LinkStatus::NotFound, scan::StatusNote::kFolderWithoutIndexPage,
       "/site/old", "old", "old\n/site/old\nfolder without an index page",
       "folder without an index page"},
      {"", LinkStatus::NotFound, scan::StatusNote::kNone, "/site/", "(empty)",
       "empty reference\n/site/\nfile missing", "file missing"},
  };
  for (const Case& c : cases) {
    scan::PictureList list;
    list.AddItem(c.text);
    list.SetStatus(0, c.status);
    list.SetResolvedPath(0, c.path);
    list.SetNote(0, c.note);
    PictureListModel model;
    model.SetList(&list);
    const QModelIndex row = model.index(0);
    EXPECT_EQ(row.data(Qt::DisplayRole).toString(), c.shown) << c.text;
    EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), c.tool_tip) << c.text;
    EXPECT_EQ(row.data(Qt::AccessibleDescriptionRole).toString(), c.description)
        << c.text;
    const bool empty = std::string(c.text).empty();
    // The placeholder is set apart from a reference that reads "(empty)".
    EXPECT_EQ(row.data(Qt::FontRole).value<QFont>().italic(), empty) << c.text;
    // Qt's item views speak the display text when this role is empty, so only the placeholder row
    // needs words of its own: "empty reference" instead of "(empty)".
    EXPECT_EQ(row.data(Qt::AccessibleTextRole).toString(),
              empty ? "empty reference" : "")
        << c.text;
  }
}

TEST(StatusPicturesTest, BallsArePaintedForEachScale) {
  struct Case {
    LinkStatus status;
    bool green;  // body mostly green, else mostly red or grey
    bool grey_box;
  };
  const Case cases[] = {{LinkStatus::Found, true, false},
                        {LinkStatus::NotFound, false, false},
                        {LinkStatus::NoURL, false, true}};
  for (const Case& c : cases) {
    for (qreal ratio : {1.0, 2.0}) {
      const QPixmap pixmap = StatusPixmap(c.status, ratio);
      // The size in layout units stays 16 by 16 at both scales, while the image behind it has 16
      // or 32 pixels a side.
      EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16));
      const QImage image = pixmap.toImage();
      ASSERT_EQ(image.width(), qRound(16 * ratio));
      // Lower right of the centre: body colour, away from the glint.
      const QColor body =
          image.pixelColor(qRound(10 * ratio), qRound(10 * ratio));
      if (c.green) {
        // The channels need only differ by more than 60, so the shading of the ball may change
        // without breaking the test.
        EXPECT_GT(body.green(), body.red() + 60);
      } else if (!c.grey_box) {
        EXPECT_GT(body.red(), body.green() + 60);
      } else {
        EXPECT_LT(std::abs(body.red() - body.green()), 30);
      }
      // The grey box reaches the edge of the picture, while a ball leaves the corner fully
      // transparent.
      const QColor corner = image.pixelColor(0, 0);
      if (c.grey_box) {
        EXPECT_EQ(corner, QColor(128, 128, 128));
      } else {
        EXPECT_EQ(corner.alpha(), 0);
      }
    }
  }
  // Two scales held by one icon: no scaling blur at 2x.
  EXPECT_EQ(StatusIcon(LinkStatus::Found).availableSizes().size(), 2);
}

}  // namespace
}  // namespace skeinly::ui
