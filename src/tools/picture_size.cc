/*
 * Opens a picture once, accepts it only as a regular file and lets QImageReader work on that same
 * descriptor. The header's size is preferred; one frame is decoded only when it gives none.
 */
#include "tools/picture_size.h"

#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/document_encoding.h"

namespace skeinly::tools {

std::unique_ptr<QFile> OpenRegularFile(const QString& path) {
  if (path.isEmpty()) return nullptr;
  const std::string local = PathBytes(path);
  // open() stops at the first NUL, so such a path would name another, shorter file.
  if (local.find('\0') != std::string::npos) return nullptr;
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  const int fd = ::open(local.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  // Checking the descriptor rather than the path ensures that the file tested is the file read.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  auto file = std::make_unique<QFile>();
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return nullptr;
  }
  return file;
}

bool FitsDecodeLimit(QSize size) {
  if (size.width() <= 0 || size.height() <= 0) return true;
  // Widened before multiplying so int cannot overflow. 8192 x 8192 x 4 is exactly 256 MiB and
  // still fits; one more row does not.
  return std::int64_t{size.width()} * size.height() * 4 <= kMaxDecodedBytes;
}

std::optional<PictureSize> ReadPictureSize(const QString& path) {
  const std::unique_ptr<QFile> file = OpenRegularFile(path);
  if (file == nullptr) return std::nullopt;
  QImageReader reader(file.get());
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
    // The limit is in megabytes (256 here) and is static, so it applies to every QImageReader in
    // the process.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxDecodedBytes >> 20));
    const QImage first = reader.read();
    if (first.isNull()) return std::nullopt;
    size = first.size();
  }
  return PictureSize{size.height(), size.width()};
}

std::optional<PictureSize> ReadPictureSizeAt(const std::string& path) {
  return ReadPictureSize(PathString(path));
}

}  // namespace skeinly::tools
