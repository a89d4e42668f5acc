#ifndef SKEINLY_TOOLS_PICTURE_SIZE_H_
#define SKEINLY_TOOLS_PICTURE_SIZE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QFile>
#include <QSize>
#include <QString>

#include "platform/picture_size.h"

namespace skeinly::tools {

using platform::PictureSize;

// The most memory one decoded picture may take (4 bytes a pixel); a larger
// picture is refused before any pixel is decoded.
inline constexpr std::int64_t kMaxDecodedBytes = std::int64_t{256} << 20;

// True when a picture of `size` decodes within kMaxDecodedBytes.
bool FitsDecodeLimit(QSize size);

// The file at `path` (links followed) open for reading, or null when it is
// missing, unreadable or not a regular file. The open never waits: a named
// pipe or device put where a picture was is refused, not read. Every reader
// of a picture opens it through here. `path` is as PathString makes it.
std::unique_ptr<QFile> OpenRegularFile(const QString& path);

// The size of the picture in the file at `path`, as the site check reads it
// (platform::RealPictureSizes); nullopt when the file is missing, unreadable
// or no picture.
std::optional<PictureSize> ReadPictureSize(const QString& path);

// As ReadPictureSize, for `path` as the file system names it (its bytes).
std::optional<PictureSize> ReadPictureSizeAt(const std::string& path);

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_PICTURE_SIZE_H_
