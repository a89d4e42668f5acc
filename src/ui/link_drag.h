#ifndef SKEINLY_UI_LINK_DRAG_H_
#define SKEINLY_UI_LINK_DRAG_H_

#include <optional>
#include <string>

#include <QPoint>

class QMimeData;
class QPixmap;

namespace skeinly::ui {

// The mime type of a link dragged from URLList; its data is the link's
// index. Only drops carrying it create a document.
inline constexpr char kLinkMimeType[] = "application/x-skeinly-link";

// The payload of a drag of link `index` whose reference is `text`: the index
// as kLinkMimeType, the reference as plain text. The caller owns it.
QMimeData* NewLinkDragData(int index, const std::string& text);

// The link index a drag carries; nullopt for any other drag.
std::optional<int> DraggedLink(const QMimeData* mime);

// The mime type of a file or folder dragged from the file or folder list;
// its data is the absolute path's bytes. Only drops carrying it move.
inline constexpr char kPathMimeType[] = "application/x-skeinly-path";

// The payload of a drag of the file or folder `path`: the path as
// kPathMimeType and as plain text. The caller owns it.
QMimeData* NewPathDragData(const std::string& path);

// The path a drag carries; nullopt for any other drag.
std::optional<std::string> DraggedPath(const QMimeData* mime);

// When a press on the link list becomes a drag: only a missing link, pressed
// with the left button, and only once the pointer has moved the drag distance
// with the button held; a release ends it.
class LinkPress {
 public:
  // A left press on link `row` (-1: none); `missing` when that link's file
  // does not exist. True when the press may become a drag.
  bool Press(int row, bool missing, QPoint at);
  // A move; the row to drag once it starts, once.
  std::optional<int> Move(bool left_held, QPoint at, int drag_distance);
  void Release() { row_ = -1; }

 private:
  int row_ = -1;
  QPoint at_;
};

// The drag's picture: a page with a green plus, the link becoming a new
// document where it lands.
QPixmap NewDocumentDragIcon();

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_LINK_DRAG_H_
