#include "tools/picture_size.h"

#include <unistd.h>

#include "platform/pictures/real_picture_sizes.h"
#include "platform/regular_file.h"
#include "tools/document_encoding.h"

namespace skeinly::tools {

std::unique_ptr<QFile> OpenRegularFile(const QString& path) {
  if (path.isEmpty()) return nullptr;
  const int fd = platform::OpenRegularFile(PathBytes(path));
  if (fd < 0) return nullptr;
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
  if (path.isEmpty()) return std::nullopt;
  return ReadPictureSizeAt(PathBytes(path));
}

std::optional<PictureSize> ReadPictureSizeAt(const std::string& path) {
  return platform::RealPictureSizes().SizeOf(path);
}

}  // namespace skeinly::tools
