/*
 * Packs links and paths into mime data, reads them back on the drop side, and decides when a press
 * turns into a drag. Each kind has its own mime type, so a reader gives nullopt for the other kind
 * or for plain text alone. LinkPress holds the armed row between mouse events, with -1 meaning no
 * drag can start.
 */
#include "ui/link_drag.h"

#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include "ui/text_from_bytes.h"

namespace skeinly::ui {

QMimeData* NewLinkDragData(int index, const std::string& text) {
  auto* mime = new QMimeData;
  mime->setData(kLinkMimeType, QByteArray::number(index));
  mime->setText(TextFromBytes(text));
  return mime;
}

std::optional<int> DraggedLink(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasFormat(kLinkMimeType)) return std::nullopt;
  bool ok = false;
  const int index = QString::fromLatin1(mime->data(kLinkMimeType)).toInt(&ok);
  // A failed toInt returns 0, which is also a valid row, so only the flag tells them apart.
  if (!ok) return std::nullopt;
  return index;
}

QMimeData* NewPathDragData(const std::string& path) {
  auto* mime = new QMimeData;
  mime->setData(kPathMimeType,
                QByteArray(path.data(), static_cast<qsizetype>(path.size())));
  mime->setText(TextFromBytes(path));
  return mime;
}

std::optional<std::string> DraggedPath(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasFormat(kPathMimeType)) return std::nullopt;
  const QByteArray bytes = mime->data(kPathMimeType);
  // An empty or relative path is refused here.
  if (!bytes.startsWith('/')) return std::nullopt;
  return bytes.toStdString();
}

bool LinkPress::Press(int row, bool missing, QPoint at) {
  row_ = row >= 0 && missing ? row : -1;
  at_ = at;
  return row_ >= 0;
}

std::optional<int> LinkPress::Move(bool left_held, QPoint at,
                                   int drag_distance) {
  // The distance is horizontal plus vertical: from (10, 10) to (14, 17) is 4 + 7 = 11, enough for
  // a drag distance of 10.
  if (row_ < 0 || !left_held || (at - at_).manhattanLength() < drag_distance) {
    return std::nullopt;
  }
  const int row = row_;
  // Disarmed before returning, so further moves of the same press cannot start a second drag.
  row_ = -1;
  return row;
}

QPixmap NewDocumentDragIcon() {
  QPixmap icon(32, 32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPolygonF page({QPointF(6, 2), QPointF(20, 2), QPointF(26, 8),
                        QPointF(26, 30), QPointF(6, 30)});
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawPolygon(page);
  painter.drawPolyline(
      QPolygonF({QPointF(20, 2), QPointF(20, 8), QPointF(26, 8)}));
  painter.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(16, 13), QPointF(16, 25));
  painter.drawLine(QPointF(10, 19), QPointF(22, 19));
  return icon;
}

}  // namespace skeinly::ui
