/*
 * Tests the parts that turn a missing link into a new document: the drag payload carrying a link's
 * row, the tracker that decides when a press has become a drag, and the menu action's state for a
 * row. They are used without a window, so positions, button state and drag distance are passed in
 * as plain values.
 */
#include "ui/link_drag.h"

#include <memory>

#include <QMimeData>

#include <gtest/gtest.h>

#include "ui/link_gestures.h"

namespace skeinly::ui {
namespace {

TEST(LinkDragTest, OnlyALinkPayloadNamesALink) {
  const std::unique_ptr<QMimeData> link(NewLinkDragData(3, "new.htm"));
  EXPECT_EQ(DraggedLink(link.get()), 3);
  EXPECT_EQ(link->text(), QStringLiteral("new.htm"));

  QMimeData text;
  text.setText(QStringLiteral("3"));
  QMimeData garbled;
  // This has the right type but no number in it, so the type alone is not enough to name a link.
  garbled.setData(kLinkMimeType, "three");
  for (const QMimeData* other : {static_cast<const QMimeData*>(nullptr),
                                 static_cast<const QMimeData*>(&text),
                                 static_cast<const QMimeData*>(&garbled)}) {
    EXPECT_FALSE(DraggedLink(other));
  }
}

TEST(LinkDragTest, AMissingLinkPressedBecomesOneDragOnceMovedFarEnough) {
  LinkPress press;
  EXPECT_FALSE(press.Press(2, /*missing=*/false, QPoint(10, 10)));
  EXPECT_FALSE(press.Move(true, QPoint(40, 40), 4)) << "an existing link";
  EXPECT_FALSE(press.Press(-1, true, QPoint(10, 10)));
  EXPECT_FALSE(press.Move(true, QPoint(40, 40), 4)) << "no link";

  ASSERT_TRUE(press.Press(2, true, QPoint(10, 10)));
  // The distance is the sum of both axes: (12, 11) is 2 + 1 = 3 from the press, below 4, while
  // (12, 12) is 2 + 2 = 4 and starts the drag. The move in between without the button does not use
  // up the press.
  EXPECT_FALSE(press.Move(true, QPoint(12, 11), 4)) << "not far enough";
  EXPECT_FALSE(press.Move(false, QPoint(20, 20), 4)) << "button not held";
  EXPECT_EQ(press.Move(true, QPoint(12, 12), 4), 2);
  EXPECT_FALSE(press.Move(true, QPoint(30, 30), 4)) << "one drag per press";

  ASSERT_TRUE(press.Press(2, true, QPoint(10, 10)));
  press.Release();
  EXPECT_FALSE(press.Move(true, QPoint(30, 30), 4)) << "released";
}

TEST(LinkDragTest, OnlyAMissingLinkCanBecomeADocumentFromTheMenu) {
  scan::PictureList links;
  links.SetStatus(links.AddItem("there.htm"), scan::LinkStatus::Found);
  links.SetStatus(links.AddItem("new.htm"), scan::LinkStatus::NotFound);
  links.AddItem("http://example.org/");  // NoURL
  EXPECT_TRUE(NewDocumentAction(links, 1).enabled);
  EXPECT_TRUE(NewDocumentAction(links, 1).tip.isEmpty());
  // No row, a found link and a link that is not local are refused, each with a tip that gives the
  // reason.
  for (int row : {-1, 0, 2}) {
    EXPECT_FALSE(NewDocumentAction(links, row).enabled) << row;
    EXPECT_FALSE(NewDocumentAction(links, row).tip.isEmpty()) << row;
  }
}

}  // namespace
}  // namespace skeinly::ui
