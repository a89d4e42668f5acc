#include "tools/picture_size.h"

#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>

namespace skeinly::tools {

bool FitsDecodeLimit(QSize size) {
  if (size.width() <= 0 || size.height() <= 0) return true;
  return std::int64_t{size.width()} * size.height() * 4 <= kMaxDecodedBytes;
}

std::optional<PictureSize> ReadPictureSize(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  QSize size = reader.size();
  // A photo stored sideways with an orientation mark is shown (by browsers
  // as by the viewer) turned upright: its width and height trade places.
  if (size.isValid() &&
      (reader.transformation() & QImageIOHandler::TransformationRotate90)) {
    size.transpose();
  }
  if (!size.isValid()) {
    if (!reader.canRead()) return std::nullopt;
    QImageReader::setAllocationLimit(static_cast<int>(kMaxDecodedBytes >> 20));
    const QImage first = reader.read();
    if (first.isNull()) return std::nullopt;
    size = first.size();
  }
  return PictureSize{size.height(), size.width()};
}

}  // namespace skeinly::tools
